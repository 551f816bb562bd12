#include "platform/backends/common/save_notice.h"

#include <algorithm>

#include "platform/backends/common/pixel_painter.h"

namespace rt {

void draw_save_notice(PixelPainter& painter, Vec2 window, const std::string& text) {
    if (text.empty()) return;
    // Tall enough to read on a phone, thin enough to leave the room's top edge in sight.
    float height = std::max(28.f, window.y * 0.06f);
    painter.fill_rect(0, 0, window.x, height, Color{0.12f, 0.1f, 0.08f, 0.88f});
    painter.draw_string(text, {window.x / 2, height / 2}, height * 0.5f,
                        Color{1.f, 0.86f, 0.45f, 1.f});
}

}  // namespace rt
