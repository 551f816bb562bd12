#pragma once
// The browser's font: glyph advances for the runtime's text layout, measured by the page's
// canvas, and white glyph bitmaps, one per code point and pixel size, kept in the page's glyph
// atlas for the renderer to tint.

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/components/text.h"

namespace rt {

class WebFont : public FontMetrics {
public:
    float advance(char32_t code_point, int font_size) const override;
    float line_height(int font_size) const override;

    struct Glyph {
        int texture = 0;  // 0 for a glyph with nothing to draw
        int width = 0;
        int height = 0;
        // Where it lies in its texture: top-left and bottom-right, 0 to 1.
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    // The glyph rendered white at a pixel size, kept as long as the page.
    const Glyph& glyph(char32_t code_point, int pixel_size);

private:
    mutable std::unordered_map<std::uint64_t, float> advances_;
    mutable std::map<int, float> line_heights_;
    std::map<std::pair<char32_t, int>, Glyph> glyphs_;
};

}  // namespace rt
