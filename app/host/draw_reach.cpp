/*
 * Both answers come from a draw list collected anew on each call, so they hold only for the tree
 * as it stands then.
 */
#include "app/host/draw_reach.h"

#include "platform/backends/common/draw_list.h"
#include "platform/backends/common/tap_point.h"
#include "platform/components/button.h"
#include "platform/node.h"
#include "platform/world.h"

namespace app {

std::optional<rt::Vec2> DrawReach::tap_point(const rt::Button& button) {
    return rt::find_tap_point(rt::collect_draw_items(world_), button).at;
}

rt::Button* DrawReach::covering(const rt::Button& button) {
    std::string over = rt::drawn_over(rt::collect_draw_items(world_), *button.node());
    // Climbs to the nearest button, so a button's own parts never count as covering it.
    for (rt::Node* n = world_.find_node(over); n; n = n->parent())
        if (auto* b = n->get_component<rt::Button>()) return b == &button ? nullptr : b;
    return nullptr;
}

}  // namespace app
