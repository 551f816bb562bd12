/*
 * Works out the pixel positions of pictures, label glyphs and single lines of text. Pictures and
 * labels go from local units through the item's axes to world units, then through the view to
 * pixels. For labels the constructor gathers scale, offset and count once, and corners() then
 * places one glyph at a time from them. place_line() works in window pixels and needs neither item
 * nor view.
 */
#include "platform/backends/common/quads.h"

#include <algorithm>
#include <cmath>

#include "platform/components/text.h"

namespace rt {

namespace {

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

void picture_corners(const DrawItem& item, const View& view, Vec2 (&corners)[4]) {
    float w = item.size.x / 2, h = item.size.y / 2;
    corners[0] = view.to_pixels(item.at({-w, -h}));
    corners[1] = view.to_pixels(item.at({-w, h}));
    corners[2] = view.to_pixels(item.at({w, h}));
    corners[3] = view.to_pixels(item.at({w, -h}));
}

LabelGlyphs::LabelGlyphs(const DrawItem& item, const View& view, const FontMetrics& font)
    : item_(item), view_(view), font_(font) {
    if (!item.text || item.color.a <= 0) return;
    Text& text = *item.text;
    // Borrowed, not copied: the mesh and code points stay with the text, so this object must not
    // outlive them, nor the item, view and font.
    quads_ = &text.mesh().quads();
    const auto& quads = *quads_;
    if (quads.empty()) return;
    float pixels_per_label_unit = length(item.unit_y) * view.pixels_per_unit();
    font_size_ = text.font_size();
    // Font size 36 at 0.72 pixels per label unit gives 25.92, so glyphs are rendered at 26 and
    // each glyph pixel covers 36 / 26 label units, which makes up for the rounding.
    pixel_size_ = static_cast<int>(std::lround(font_size_ * pixels_per_label_unit));
    if (pixel_size_ < 1) return;

    float minx = quads[0].pos.x, maxx = minx, miny = quads[0].pos.y, maxy = miny;
    for (const auto& v : quads) {
        minx = std::min(minx, v.pos.x), maxx = std::max(maxx, v.pos.x);
        miny = std::min(miny, v.pos.y), maxy = std::max(maxy, v.pos.y);
    }
    // Moves the middle of the mesh's bounding box to the node's centre.
    offset_ = {-(minx + maxx) / 2, -(miny + maxy) / 2};
    label_units_per_pixel_ = static_cast<float>(font_size_) / static_cast<float>(pixel_size_);
    line_height_ = font.line_height(font_size_);
    color_ = text.color();
    code_points_ = &text.code_points();
    // The smaller of the two, so that corners() never reads past the quads, nor code_point() past
    // the text.
    count_ = std::min(code_points_->size(), quads.size() / 4);
}

Vec2 LabelGlyphs::to_pixels(Vec2 p) const {
    return view_.to_pixels(item_.at({p.x + offset_.x, p.y + offset_.y}));
}

void LabelGlyphs::corners(std::size_t i, float w, float h, Vec2 (&out)[4]) const {
    const auto& quads = *quads_;
    Vec2 c0{quads[i * 4].pos.x, quads[i * 4].pos.y};
    Vec2 c1{quads[i * 4 + 1].pos.x, quads[i * 4 + 1].pos.y};
    Vec2 c2{quads[i * 4 + 2].pos.x, quads[i * 4 + 2].pos.y};
    // The quad's own axes, so that a modifier that moves or slants corners moves the glyph.
    float adv = font_.advance(code_point(i), font_size_);
    // The quad's top edge divided by the advance is one label unit along the text; a glyph without
    // advance has no such edge to divide and takes the plain x axis.
    Vec2 ex = adv > 0 ? Vec2{(c2.x - c1.x) / adv, (c2.y - c1.y) / adv} : Vec2{1, 0};
    Vec2 ey = line_height_ > 0 ? Vec2{(c1.x - c0.x) / line_height_, (c1.y - c0.y) / line_height_}
                               : Vec2{0, 1};
    float gw = w * label_units_per_pixel_, gh = h * label_units_per_pixel_;
    // The bitmap hangs from the quad's top-left corner: right along ex, down against ey.
    Vec2 tl = c1;
    Vec2 tr{c1.x + ex.x * gw, c1.y + ex.y * gw};
    Vec2 bl{c1.x - ey.x * gh, c1.y - ey.y * gh};
    Vec2 br{tr.x - ey.x * gh, tr.y - ey.y * gh};
    out[0] = to_pixels(bl);
    out[1] = to_pixels(tl);
    out[2] = to_pixels(tr);
    out[3] = to_pixels(br);
}

std::vector<PlacedGlyph> place_line(const std::string& utf8, Vec2 centre, int size,
                                    const FontMetrics& font) {
    std::u32string code_points = decode_utf8(utf8);
    float width = 0;
    for (char32_t cp : code_points) width += font.advance(cp, size);
    // Advances of 10, 12 and 8 centred on x = 100 start at 85 and put the glyphs at 85, 95 and
    // 107.
    float x = centre.x - width / 2;
    float top = centre.y - font.line_height(size) / 2;
    std::vector<PlacedGlyph> out;
    out.reserve(code_points.size());
    for (char32_t cp : code_points) {
        out.push_back({cp, {x, top}});
        x += font.advance(cp, size);
    }
    return out;
}

}  // namespace rt
