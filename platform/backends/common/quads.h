#pragma once
// Where a frame's items land in pixels, as every drawing backend places its quads: corners as
// the texture shows them, bottom-left, top-left, top-right, bottom-right.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/backends/common/draw_list.h"
#include "platform/backends/common/view.h"
#include "platform/math.h"

namespace rt {

class FontMetrics;
struct MeshVertex;

// A picture's rect, turned and scaled as its node is.
void picture_corners(const DrawItem& item, const View& view, Vec2 (&corners)[4]);

// A label's glyphs, placed from its text mesh so that mesh modifiers move what is seen: each
// glyph's bitmap (rendered at pixel_size()) starts at the top-left corner of its quad and runs
// along the quad's own axes, and the text block is centred in the node's rect.
class LabelGlyphs {
public:
    // Nothing to draw (count() 0) without text, a visible colour or a pixel size of 1 or more.
    LabelGlyphs(const DrawItem& item, const View& view, const FontMetrics& font);

    std::size_t count() const { return count_; }
    char32_t code_point(std::size_t i) const { return (*code_points_)[i]; }
    int pixel_size() const { return pixel_size_; }
    // The label's own colour, not the mesh's: a colour change (an alpha track) keeps the mesh.
    Color color() const { return color_; }
    // Glyph i drawn from a bitmap of w x h glyph pixels.
    void corners(std::size_t i, float w, float h, Vec2 (&out)[4]) const;

private:
    Vec2 to_pixels(Vec2 label_point) const;

    const DrawItem& item_;
    const View& view_;
    const FontMetrics& font_;
    const std::vector<MeshVertex>* quads_ = nullptr;
    const std::u32string* code_points_ = nullptr;
    std::size_t count_ = 0;
    int font_size_ = 0;
    int pixel_size_ = 0;
    Color color_;
    Vec2 offset_;
    // Label units per glyph pixel, so the glyph bitmap covers exactly its place in the layout.
    float label_units_per_pixel_ = 1;
    float line_height_ = 0;
};

// A line of text in window pixels, `size` pixels high, centred on `centre`: where each code
// point's glyph bitmap starts (its top-left), one advance after the other.
struct PlacedGlyph {
    char32_t code_point = 0;
    Vec2 top_left;
};
std::vector<PlacedGlyph> place_line(const std::string& utf8, Vec2 centre, int size,
                                    const FontMetrics& font);

}  // namespace rt
