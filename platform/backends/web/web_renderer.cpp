/*
 * Collects a frame's quads in two flat arrays and passes them to the page's script together.
 * begin_frame empties the arrays, the drawing calls append to them through add_quad, and end_frame
 * hands them over, so whatever is drawn must come between those two. Later calls cover earlier
 * ones. The page's textures are remembered from frame to frame, while the glyphs come from the
 * WebFont.
 */
#include "platform/backends/web/web_renderer.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>

#include "platform/backends/common/quads.h"
#include "platform/backends/web/web_font.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace rt {

namespace {

EM_JS(void, gl_draw, (const float* vertices, int quads, const int* runs, int run_count),
      { EscapeWeb.draw(vertices, quads, runs, run_count); });
EM_JS(int, gl_texture, (const char* file, float* out),
      { return EscapeWeb.texture(UTF8ToString(file), out); });

}  // namespace

WebRenderer::WebRenderer(WebFont* font) : font_(font) {}

void WebRenderer::begin_frame() {
    vertices_.clear();
    runs_.clear();
}

const WebRenderer::PageTexture& WebRenderer::texture(Texture& texture) {
    if (auto it = textures_.find(&texture); it != textures_.end()) return it->second;
    static const PageTexture kNone;
    // The script fills in width, height, u0, v0, u1 and v1, in that order.
    float out[6] = {0, 0, 0, 0, 1, 1};
    int id = gl_texture(texture.file().string().c_str(), out);
    // Still coming: not drawn this frame, asked for again the next.
    if (id < 0) return kNone;
    // The entry is made before the id is checked, so a picture that cannot be decoded is
    // remembered with id 0 and neither asked for nor reported again. References to map entries
    // stay valid as others are added.
    PageTexture& t = textures_[&texture];
    if (!id) {
        std::fprintf(stderr, "cannot decode \"%s\"\n", texture.path().c_str());
        return t;
    }
    t = {id, out[2], out[3], out[4], out[5]};
    texture.width = static_cast<int>(out[0]);
    texture.height = static_cast<int>(out[1]);
    return t;
}

void WebRenderer::add_quad(int texture, const Vec2 (&at)[4], Color c, float u0, float v0, float u1,
                           float v1) {
    // Matches the corner order bottom-left, top-left, top-right, bottom-right; v0 is the top edge,
    // so the bottom-left corner takes (u0, v1).
    const float uv[4][2] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
    for (int i = 0; i < 4; ++i)
        vertices_.insert(vertices_.end(),
                         {at[i].x, at[i].y, uv[i][0], uv[i][1], c.r, c.g, c.b, c.a});
    // The array holds pairs, so the last run's texture is second from the end. Only neighbouring
    // quads share a run, which keeps the draw order: textures 5, 5, 0, 5 become (5, 2), (0, 1),
    // (5, 1).
    if (runs_.empty() || runs_[runs_.size() - 2] != texture)
        runs_.insert(runs_.end(), {texture, 0});
    ++runs_.back();
}

void WebRenderer::draw(const std::vector<DrawItem>& items, const View& view) {
    for (const DrawItem& item : items) {
        if (item.kind == DrawItem::Kind::picture)
            add_picture(item, view);
        else
            add_label(item, view);
    }
}

void WebRenderer::draw_world(World& world, const View& view) {
    draw(list_.update(world), view);
}

void WebRenderer::add_picture(const DrawItem& item, const View& view) {
    // Tested before texture(), so an invisible picture does not make the page fetch its file.
    if (item.color.a <= 0) return;
    static const PageTexture kFlat;
    const PageTexture& t = item.texture ? texture(*item.texture) : kFlat;
    // Id 0 means a flat quad to add_quad; without this check a picture still loading would show as
    // a plain rectangle of its tint.
    if (item.texture && !t.id) return;
    Vec2 at[4];
    picture_corners(item, view, at);
    add_quad(t.id, at, item.color, t.u0, t.v0, t.u1, t.v1);
}

void WebRenderer::add_label(const DrawItem& item, const View& view) {
    if (!font_) return;
    LabelGlyphs glyphs(item, view, *font_);
    for (std::size_t i = 0; i < glyphs.count(); ++i) {
        const auto& g = font_->glyph(glyphs.code_point(i), glyphs.pixel_size());
        // A glyph with nothing to draw has texture 0, which would come out as a solid box.
        if (!g.texture) continue;
        Vec2 at[4];
        glyphs.corners(i, static_cast<float>(g.width), static_cast<float>(g.height), at);
        add_quad(g.texture, at, glyphs.color(), g.u0, g.v0, g.u1, g.v1);
    }
}

void WebRenderer::fill_rect(float x, float y, float w, float h, Color color) {
    const Vec2 at[4] = {{x, y + h}, {x, y}, {x + w, y}, {x + w, y + h}};
    add_quad(0, at, color);
}

void WebRenderer::draw_string(const std::string& utf8, Vec2 centre, float pixel_size, Color color) {
    if (!font_) return;
    // Glyphs exist for whole pixel sizes only: 12.6 is drawn at 13, and 0.4 rounds to 0 and draws
    // nothing.
    int size = static_cast<int>(std::lround(pixel_size));
    if (size < 1) return;
    for (const PlacedGlyph& placed : place_line(utf8, centre, size, *font_)) {
        const auto& g = font_->glyph(placed.code_point, size);
        if (!g.texture) continue;
        Vec2 p = placed.top_left;
        float w = static_cast<float>(g.width), h = static_cast<float>(g.height);
        const Vec2 at[4] = {{p.x, p.y + h}, p, {p.x + w, p.y}, {p.x + w, p.y + h}};
        add_quad(g.texture, at, color, g.u0, g.v0, g.u1, g.v1);
    }
}

void WebRenderer::end_frame() {
    // Both counts are derived from the array lengths: 64 floats are two quads, and six ints are
    // three runs.
    gl_draw(vertices_.data(), static_cast<int>(quad_count()), runs_.data(),
            static_cast<int>(runs_.size() / 2));
}

}  // namespace rt
