#include "platform/backends/common/tap_point.h"

#include "platform/components/button.h"
#include "platform/node.h"

namespace rt {

namespace {

// Where on an item a player may put a finger: its middle first, then a grid over the rest.
constexpr float kSpots[] = {0.f, -0.8f, -0.4f, 0.4f, 0.8f};

bool below(const Node* n, const Node* top) {
    for (; n; n = n->parent())
        if (n == top) return true;
    return false;
}

}  // namespace

TapPoint find_tap_point(const std::vector<DrawItem>& items, const Button& button) {
    const Node* node = button.node();
    const DrawItem* own_top = nullptr;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!below(it->node, node)) continue;
        if (!own_top) own_top = &*it;
        for (float v : kSpots)
            for (float u : kSpots) {
                Vec2 p = it->at({u * it->size.x / 2, v * it->size.y / 2});
                if (pick_button(items, p) == &button) return {p, {}};
            }
    }
    if (!own_top) return {std::nullopt, "nothing of it is drawn"};
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->contains(own_top->centre)) return {std::nullopt, it->node->path()};
    return {std::nullopt, "nothing"};
}

}  // namespace rt
