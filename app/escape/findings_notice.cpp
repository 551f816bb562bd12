/*
 * Breaks findings into rows that should fit the window's width and paints them over a dark red
 * band at its foot. Text size, row height and the row limit follow from the window's height; the
 * characters a row may hold are estimated from its width, not measured. Wrapping comes before the
 * limit, so the limit counts rows, not findings.
 */
#include "app/escape/findings_notice.h"

#include <algorithm>
#include <cmath>

#include "platform/backends/common/pixel_painter.h"

namespace app {

std::vector<std::string> finding_rows(const std::vector<std::string>& lines, std::size_t width) {
    width = std::max<std::size_t>(width, 8);
    std::vector<std::string> rows;
    for (const auto& line : lines) {
        std::string_view rest = line;
        while (rest.size() > width) {
            // A blank just past a full row counts too: at width 8, "the key is lost" gives "the
            // key" and "is lost". A blank in the first half is passed over, so no row is cut
            // needlessly short.
            std::size_t cut = rest.rfind(' ', width);
            if (cut == std::string_view::npos || cut < width / 2) cut = width;
            rows.emplace_back(rest.substr(0, cut));
            rest.remove_prefix(cut);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        }
        rows.emplace_back(rest);
    }
    return rows;
}

void draw_findings(rt::PixelPainter& painter, rt::Vec2 window,
                   const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    float size = std::max(12.f, window.y * 0.028f);
    float row = size * 1.35f;
    // DejaVu Sans averages a little over half its size a character.
    auto width = static_cast<std::size_t>(window.x * 0.96f / (size * 0.56f));
    std::vector<std::string> rows = finding_rows(lines, width);
    auto most = static_cast<std::size_t>(std::max(2.f, window.y / 3 / row));
    // The counting row takes a place itself: of 9 rows with room for 5, 4 stay and the last says 5
    // more.
    if (rows.size() > most) {
        std::size_t rest = rows.size() - (most - 1);
        rows.resize(most - 1);
        rows.push_back("... " + std::to_string(rest) + " more rows: see the log");
    }
    float height = row * static_cast<float>(rows.size()) + size * 0.5f;
    // On a whole row, so that the band reaches the bottom edge.
    float top = std::floor(window.y - height);
    painter.fill_rect(0, top, window.x, window.y - top, rt::Color{0.3f, 0.04f, 0.04f, 0.9f});
    for (std::size_t i = 0; i < rows.size(); ++i)
        painter.draw_string(rows[i], {window.x / 2, top + size * 0.25f + row * (i + 0.5f)}, size,
                            rt::Color{1.f, 0.92f, 0.8f, 1.f});
}

}  // namespace app
