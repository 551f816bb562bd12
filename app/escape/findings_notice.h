#pragma once
// What --watch shows over the game: the findings of the changed files in a band along the bottom
// edge, as many rows as fit in a third of the window and a last row counting the rest. It takes
// no press: the game under it plays on.

#include <string>
#include <vector>

#include "platform/math.h"

namespace rt {
class PixelPainter;
}

namespace app {

// Nothing for no lines.
void draw_findings(rt::PixelPainter& painter, rt::Vec2 window,
                   const std::vector<std::string>& lines);

// The rows the lines take at that many characters a row at most: long ones broken at a blank
// where there is one.
std::vector<std::string> finding_rows(const std::vector<std::string>& lines, std::size_t width);

}  // namespace app
