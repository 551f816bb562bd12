#pragma once
// Where a finger reaches a button, by the window's hit test: the topmost picture or label under
// the pointer leads to the nearest button at or above it.

#include <optional>
#include <string>
#include <vector>

#include "platform/backends/common/draw_list.h"

namespace rt {

struct TapPoint {
    std::optional<Vec2> at;  // a world point whose tap reaches the button
    // Otherwise why none does: the path of what is drawn over the button's middle, or
    // "nothing of it is drawn".
    std::string blocked_by;
};

// Looks at each picture and label of the button's node and its children, topmost first, at its
// middle and then on a grid over it.
TapPoint find_tap_point(const std::vector<DrawItem>& items, const Button& button);

// What is drawn topmost at the middle of the node's topmost picture or label (its path, the
// node's own or another's), or "nothing of it is drawn".
std::string drawn_over(const std::vector<DrawItem>& items, const Node& node);

}  // namespace rt
