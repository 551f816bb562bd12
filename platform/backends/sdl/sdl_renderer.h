#pragma once
// Draws a frame's items with SDL's renderer: pictures as textured, tinted quads (rotation and
// scale included), labels as glyph quads placed from the runtime's text mesh, so that mesh
// modifiers move what is seen. Also small pixel-space helpers for overlays, and read-back.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/backends/common/draw_list.h"
#include "platform/backends/common/pixel_painter.h"
#include "platform/backends/common/view.h"
#include "platform/math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace rt {

class SdlFont;
class World;

class SdlRenderer : public PixelPainter {
public:
    // Without a font, labels are not drawn.
    SdlRenderer(SDL_Renderer* renderer, SdlFont* font);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    SdlFont* font() const { return font_; }

    void clear(Color color);
    void draw(const std::vector<DrawItem>& items, const View& view);
    // Clears to black and draws the world as its main camera shows it.
    void draw_world(World& world, const View& view);

    // Pixel space, origin top-left, y down.
    void fill_rect(float x, float y, float w, float h, Color color) override;
    void draw_string(const std::string& utf8, Vec2 centre, float pixel_size, Color color) override;

    // The picture decoded on first use; its width and height are filled in then. Null when the
    // file cannot be decoded (reported once).
    SDL_Texture* texture(Texture& texture);

private:
    void draw_picture(const DrawItem& item, const View& view);
    void draw_label(const DrawItem& item, const View& view);

    SDL_Renderer* renderer_;
    SdlFont* font_;
    std::map<const Texture*, SDL_Texture*> textures_;
};

// Runs draw with an off-screen target of that size as the render target and reads it back:
// a 32-bit ARGB surface the caller frees, or null when the renderer cannot do it.
SDL_Surface* render_to_surface(SDL_Renderer* renderer, int width, int height,
                               const std::function<void()>& draw);
// The colour of one pixel of such a surface.
Color surface_pixel(SDL_Surface* surface, int x, int y);
// False with *error set when the file cannot be written.
bool save_png(SDL_Surface* surface, const std::filesystem::path& file, std::string* error);

}  // namespace rt
