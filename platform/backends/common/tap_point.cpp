/*
 * Finds a world point where a press lands on a given button, by trying spots on the button's drawn
 * items and asking pick_button about each. If no spot leads there, drawn_over tells what lies on
 * top. Both walk the list from its end, because later items are drawn above earlier ones.
 */
#include "platform/backends/common/tap_point.h"

#include <algorithm>

#include "platform/components/button.h"
#include "platform/node.h"

namespace rt {

namespace {

// Where on an item a player may put a finger: its middle first, then a grid over the rest.
constexpr float kSpots[] = {0.f, -0.8f, -0.4f, 0.4f, 0.8f};

bool in_subtree(const Node* n, const Node& top) {
    return n == &top || top.is_ancestor_of(n);
}

}  // namespace

TapPoint find_tap_point(const std::vector<DrawItem>& items, const Button& button) {
    const Node& node = *button.node();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!in_subtree(it->node, node)) continue;
        for (float v : kSpots)
            for (float u : kSpots) {
                // Spots are fractions of the half size: on an item 10 wide, u = -0.8 gives local x
                // = -4.
                Vec2 p = it->at({u * it->size.x / 2, v * it->size.y / 2});
                if (pick_button(items, p) == &button) return {p, {}};
            }
    }
    return {std::nullopt, drawn_over(items, node)};
}

std::string drawn_over(const std::vector<DrawItem>& items, const Node& node) {
    auto own = std::find_if(items.rbegin(), items.rend(),
                            [&](const DrawItem& it) { return in_subtree(it.node, node); });
    if (own == items.rend()) return "nothing of it is drawn";
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->contains(own->centre)) return it->node->path();
    // Reached when the item has no area, since contains() then refuses even its own centre.
    return "nothing";
}

}  // namespace rt
