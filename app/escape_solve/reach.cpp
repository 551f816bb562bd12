/*
 * Finds the buttons a tap can hit in the world as it stands, and a name by which a script can find
 * each again. reachable_buttons goes from each draw item up to its nearest button, filters these,
 * and keeps those with a tap point. The kept set is ordered by address, so a walk of the node tree
 * puts it into an order that does not depend on memory layout.
 */
#include "app/escape_solve/reach.h"

#include <map>
#include <set>
#include <typeindex>

#include "platform/backends/common/draw_list.h"
#include "platform/backends/common/tap_point.h"
#include "platform/components/button.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace app {

namespace {

rt::Button* owner(rt::Node* n) {
    for (; n; n = n->parent())
        if (auto* b = n->get_component<rt::Button>()) return b;
    return nullptr;
}

bool live(const rt::Button& b) {
    return b.is_enabled() && b.node()->live_and_active_in_hierarchy();
}

// On or below a node holding a class marked player_aid (the hints): not the level's own.
bool aid(const rt::World& world, const rt::Node* n) {
    const rt::Registry* registry = world.registry();
    if (!registry) return false;
    for (; n; n = n->parent())
        for (const auto& c : n->components()) {
            const rt::Component& component = *c;
            const rt::ClassEntry* entry = registry->find(std::type_index(typeid(component)));
            if (entry && entry->player_aid) return true;
        }
    return false;
}

// Parents come before their children, and siblings in their own order.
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
        // The cheaper tests come before the search for a tap point; a button already found through
        // its picture is not tested again for its label.
        if (!b || reachable.contains(b->node()) || !live(*b) || aid(world, b->node())) continue;
        if (rt::find_tap_point(items, *b).at) reachable.insert(b->node());
    }
    std::map<const rt::Node*, std::string> ids;
    auto add_ids = [&](const auto& table) {
        // emplace keeps the first name a node gets, so a scene id wins over a persistent one.
        for (const auto& [id, ref] : table)
            if (rt::Node* n = ref.get()) ids.emplace(n, "#" + id);
    };
    add_ids(world.scene().ids);
    add_ids(world.persistent_ids());
    std::vector<const rt::Node*> ordered;
    for (rt::Node* root : world.roots()) in_tree_order(*root, reachable, ordered);
    Reach out;
    for (const rt::Node* n : ordered) {
        auto it = ids.find(n);
        // A name counts only if looking it up gives this very node. Of two siblings with the same
        // path, find_node returns at most one, and the other ends up in `unnamed` if it has no
        // working id.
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
