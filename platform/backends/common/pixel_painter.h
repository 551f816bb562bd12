#pragma once
// Flat rectangles and lines of text in window pixels (origin top-left, y down), which every
// drawing backend offers for what is drawn over the world: the ads overlay.

#include <string>

#include "platform/math.h"

namespace rt {

class PixelPainter {
public:
    virtual ~PixelPainter() = default;
    virtual void fill_rect(float x, float y, float w, float h, Color color) = 0;
    // One line centred on `centre`; nothing without a font.
    virtual void draw_string(const std::string& utf8, Vec2 centre, float pixel_size,
                             Color color) = 0;
};

}  // namespace rt
