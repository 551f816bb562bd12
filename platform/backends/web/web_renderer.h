#pragma once
// Draws a frame's items on the page's canvas through its WebGL context: pictures as textured,
// tinted quads (rotation and scale included), labels as glyph quads placed from the runtime's
// text mesh, then what is drawn over them in pixels. A frame's quads are handed to the page in
// one call, in draw order, in runs that share a texture.

#include <map>
#include <string>
#include <vector>

#include "platform/backends/common/draw_list.h"
#include "platform/backends/common/pixel_painter.h"
#include "platform/backends/common/view.h"
#include "platform/math.h"

namespace rt {

class Texture;
class WebFont;
class World;

class WebRenderer : public PixelPainter {
public:
    // Without a font, labels are not drawn.
    explicit WebRenderer(WebFont* font);
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    // A frame begins, cleared to black.
    void begin_frame();
    void draw(const std::vector<DrawItem>& items, const View& view);
    // The world as its main camera shows it, from a draw list kept from frame to frame.
    void draw_world(World& world, const View& view);
    // The list draw_world keeps, for hit tests between frames.
    DrawList& draw_list() { return list_; }
    // Pixel space, origin top-left, y down.
    void fill_rect(float x, float y, float w, float h, Color color) override;
    void draw_string(const std::string& utf8, Vec2 centre, float pixel_size, Color color) override;
    // The page draws the frame's quads.
    void end_frame();

    // A picture's texture on the page and its part of it (u0, v0 top-left to u1, v1): pictures
    // share textures, so that a frame's runs are long.
    struct PageTexture {
        int id = 0;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    // The page's texture of a picture; its width and height are filled in on first use. Id 0
    // while the page is still fetching it (the page then keeps the last frame on screen), and
    // when it cannot be decoded (reported once).
    const PageTexture& texture(Texture& texture);
    std::size_t quad_count() const { return vertices_.size() / kFloatsPerQuad; }

private:
    // Corners bottom-left, top-left, top-right, bottom-right; the texture's part from (u0, v0)
    // at the top-left to (u1, v1). Texture 0 is a flat quad of the tint.
    void add_quad(int texture, const Vec2 (&corners)[4], Color color, float u0 = 0, float v0 = 0,
                  float u1 = 1, float v1 = 1);
    void add_picture(const DrawItem& item, const View& view);
    void add_label(const DrawItem& item, const View& view);

    // x, y, u, v, r, g, b, a for each of a quad's four corners.
    static constexpr std::size_t kFloatsPerQuad = 32;

    WebFont* font_;
    DrawList list_;
    std::map<const Texture*, PageTexture> textures_;
    std::vector<float> vertices_;
    // (texture, quads) runs in draw order.
    std::vector<int> runs_;
};

}  // namespace rt
