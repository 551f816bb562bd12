#pragma once
// Draws a frame's items with SDL's renderer: pictures as textured, tinted quads (rotation and
// scale included), labels as glyph quads placed from the runtime's text mesh, so that mesh
// modifiers move what is seen. Also small pixel-space helpers for overlays, and read-back.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/backends/common/draw_list.h"
#include "platform/backends/common/pixel_painter.h"
#include "platform/backends/common/view.h"
#include "platform/backends/sdl/sdl_quad.h"
#include "platform/backends/sdl/sdl_releaser.h"
#include "platform/math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace rt {

class SdlFont;
class SdlPictures;
class World;

class SdlRenderer : public PixelPainter {
public:
    // Without a font, labels are not drawn. Pictures decoded ahead are taken from `pictures`
    // (null: each is decoded when first drawn).
    SdlRenderer(SDL_Renderer* renderer, SdlFont* font, SdlPictures* pictures = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    SdlFont* font() const { return font_; }

    void clear(Color color);
    void draw(const std::vector<DrawItem>& items, const View& view);
    // Clears to black and draws the world as its main camera shows it. The draw list and the
    // quads made of it are kept: a frame in which nothing seen changed makes neither again.
    void draw_world(World& world, const View& view);
    // The list draw_world keeps, for hit tests between frames.
    DrawList& draw_list() { return list_; }
    // How many times draw_world made its quads, for tests and benchmarks.
    std::uint64_t quad_builds() const { return quad_builds_; }

    // Pixel space, origin top-left, y down.
    void fill_rect(float x, float y, float w, float h, Color color) override;
    void draw_string(const std::string& utf8, Vec2 centre, float pixel_size, Color color) override;

    // A picture as textures: one, or strips of its rows, top to bottom (below).
    struct Strip {
        SDL_Texture* texture = nullptr;
        int top = 0, rows = 0;
    };
    struct Picture {
        int width = 0, height = 0;
        std::vector<Strip> strips;
    };
    // The picture decoded on first use; its width and height are filled in then. Null when the
    // file cannot be decoded (reported once).
    const Picture* picture(Texture& texture);
    // Pictures decoded ahead (a background load's) made into textures until `budget` has passed,
    // a band of rows at a time, so that one large picture is spread over several frames: the
    // frames a held load waits anyway take the copies, not its first frame. Under SDL's software
    // renderer, whose textures cost their memory zeroed at creation (a room's background: 3 ms
    // in one call), such a picture becomes strips of kStripBytes, each made with its first band.
    void upload_decoded(std::chrono::microseconds budget);
    static constexpr int kBandBytes = 256 * 1024;
    static constexpr int kStripBytes = 8 * kBandBytes;
    // The picture's file changed: it is decoded again now and drawn anew from the next frame.
    // False with *error set when the new file cannot be decoded; the old picture stays then.
    bool reload_picture(Texture& texture, std::string* error);
    // Pictures decoded ahead and not yet textures, a picture half made included.
    bool uploads_pending();
    // Decoded pictures made into textures and not yet freed: a large one is freed on a thread of
    // its own.
    std::size_t pending_releases();

private:
    // A decoded picture being made into textures a band of rows at a time.
    struct Partial {
        const Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;
        int next_row = 0;
        bool strips = false;
        Picture made;
    };
    Partial begin_partial(const Texture* texture, SDL_Surface* decoded, bool strips) const;
    // Copies the next `rows` rows of the picture; true once it is whole (and kept, or, when SDL
    // failed, left to be made again from its file when first drawn) and its decoded copy let go.
    bool copy_band(Partial& p, int rows);
    bool copy_rows(Partial& p, int rows);
    // Rows of the texture that the next row of the picture begins, and its bytes (0 when that
    // row goes into a texture made before).
    int texture_rows(const Partial& p) const;
    std::size_t next_texture_bytes(const Partial& p) const;
    void release(SDL_Surface* decoded);
    void destroy(Picture& picture);
    void make_quads(const std::vector<DrawItem>& items, const View& view);
    // The quads of the items the list changed in place; false when they do not fit where the
    // old ones were.
    bool patch_quads(const std::vector<DrawItem>& items, const View& view);
    void add_quads(const DrawItem& item, const View& view, SdlQuads& out);
    void add_picture(const DrawItem& item, const View& view, SdlQuads& out);
    void add_label(const DrawItem& item, const View& view, SdlQuads& out);

    SDL_Renderer* renderer_;
    SdlFont* font_;
    SdlPictures* pictures_;
    // The software renderer draws rectangles fastest with its copy call.
    bool copy_rects_ = false;
    std::unordered_map<const Texture*, Picture> pictures_made_;
    Partial partial_;
    DrawList list_;
    SdlQuads quads_;
    // Per item, where its quads are: first and count.
    std::vector<std::pair<std::size_t, std::size_t>> item_quads_;
    SdlQuads scratch_;
    // What quads_ were made from: the list's build, its patches and the view.
    std::uint64_t quads_of_build_ = 0;
    std::size_t quads_patched_ = 0;
    View quads_view_;
    bool quads_valid_ = false;
    std::uint64_t quad_builds_ = 0;
    // What the last large texture made cost a byte: what the next one will.
    double ns_per_texture_byte_ = 0;
    // Large decoded pictures are freed off the main thread.
    SurfaceReleaser releaser_;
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
