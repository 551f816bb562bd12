/*
 * Finds the buttons a tap can really land on and gives each a name that leads back to it. The draw
 * items are collected once; each item proposes its nearest button, which counts as reachable when
 * a hit test on some spot of that item returns the same button. The reachable nodes are then put
 * in tree order and named by id, else by path, else listed as unnamed.
 */
#include "app/escape_solve/reach.h"

#include <map>
#include <set>

#include "platform/backends/common/draw_list.h"
#include "platform/components/button.h"
#include "platform/node.h"
#include "platform/world.h"

namespace app {

namespace {

// Where on an item a player may put a finger: its middle first, then a grid over the rest.
constexpr float kSpots[] = {0.f, -0.8f, -0.4f, 0.4f, 0.8f};

rt::Button* owner(rt::Node* n) {
    for (; n; n = n->parent())
        if (auto* b = n->get_component<rt::Button>()) return b;
    return nullptr;
}

bool live(const rt::Button& b) {
    return b.is_enabled() && b.node()->live_and_active_in_hierarchy();
}

// Tries up to 25 spots and stops at the first hit, because a button partly covered by another item
// can still be tapped at its free part. On an item 100 wide, u = -0.8 probes 40 left of the
// middle, so the outermost spots stay inside the edges.
bool reached(const std::vector<rt::DrawItem>& items, const rt::DrawItem& item, rt::Button* b) {
    for (float v : kSpots)
        for (float u : kSpots)
            if (rt::pick_button(items, item.at({u * item.size.x / 2, v * item.size.y / 2})) == b)
                return true;
    return false;
}

void in_tree_order(const rt::Node& n, const std::set<const rt::Node*>& wanted,
                   std::vector<const rt::Node*>& out) {
    if (wanted.contains(&n)) out.push_back(&n);
    for (const auto& child : n.children()) in_tree_order(*child, wanted, out);
}

}  // namespace

Reach reachable_buttons(rt::World& world) {
    const std::vector<rt::DrawItem> items = rt::collect_draw_items(world);
    std::set<const rt::Node*> reachable;
    for (const rt::DrawItem& item : items) {
        rt::Button* b = owner(item.node);
        // A button may own several items, such as a picture and a label; once one of them is
        // reached the others need no hit tests.
        if (!b || reachable.contains(b->node()) || !live(*b)) continue;
        if (reached(items, item, b)) reachable.insert(b->node());
    }
    std::map<const rt::Node*, std::string> ids;
    auto add_ids = [&](const auto& table) {
        // emplace keeps the first id met for a node, so a scene id wins over a persistent one.
        for (const auto& [id, ref] : table)
            if (rt::Node* n = ref.get()) ids.emplace(n, "#" + id);
    };
    add_ids(world.scene().ids);
    add_ids(world.persistent_ids());
    std::vector<const rt::Node*> ordered;
    // The set is ordered by address, which can differ between runs; walking the tree gives the
    // targets an order that depends on the scene alone.
    for (rt::Node* root : world.roots()) in_tree_order(*root, reachable, ordered);
    Reach out;
    for (const rt::Node* n : ordered) {
        auto it = ids.find(n);
        // Each name is looked up again and accepted only if it finds this very node, since an id
        // or path shared with another node would tap the wrong button.
        if (it != ids.end() && world.find_by_id(std::string_view(it->second).substr(1)) == n) {
            out.targets.push_back(it->second);
        } else if (world.find_node(n->path()) == n) {
            out.targets.push_back(n->path());
        } else {
            out.unnamed.push_back(n->path());
        }
    }
    return out;
}

}  // namespace app
