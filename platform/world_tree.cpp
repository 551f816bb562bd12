/*
 * Keeps two sets of root nodes, the scene's and the one that survives loads, each with its own id
 * table, and finds nodes by path, id or name. add_root puts a tree into the scene set,
 * keep_across_scenes moves it and its ids to the other, and take_root hands it out of either.
 * Lookups try the scene's entries first, so on a clash the scene's node wins.
 */
#include <algorithm>
#include <functional>

#include "platform/node.h"
#include "platform/world.h"
#include "platform/world_detail.h"

// The scene tree: the roots of the scene and of the survive-loads set, ids, finding nodes.

namespace rt {

namespace detail {

// An inactive or doomed node cuts off its whole subtree. The ancestors of the starting node are
// not looked at, so their state is the caller's concern.
void collect_active(Node& n, std::vector<Component*>& out) {
    if (!n.active_self() || n.is_destroy_pending()) return;
    for (auto& c : n.components()) out.push_back(c.get());
    for (auto& child : n.children()) collect_active(*child, out);
}

void collect_all(Node& n, std::vector<Component*>& out) {
    for (auto& c : n.components()) out.push_back(c.get());
    for (auto& child : n.children()) collect_all(*child, out);
}

void forget(Node& n) {
    n.anchor()->object = nullptr;
    for (auto& c : n.components()) c->anchor()->object = nullptr;
    for (auto& child : n.children()) forget(*child);
}

}  // namespace detail

Node* World::add_root(std::unique_ptr<Node> root) {
    Node* raw = root.get();
    scene_->roots.push_back(std::move(root));
    // The whole tree gets its world before activate_tree runs, so whatever that wakes can already
    // reach it. A root whose own flag is off is added without being activated.
    raw->set_world_recursive(this);
    on_structure_changed();
    note_state_change();
    if (raw->active_self()) activate_tree({raw});
    return raw;
}

// Ownership passes to the caller; null means the node is a root of neither set, as with a child
// node. The flag is cleared so that a tree added again counts as an ordinary scene root.
std::unique_ptr<Node> World::take_root(Node& root) {
    for (auto* list : {&scene_->roots, &persistent_}) {
        auto it =
            std::find_if(list->begin(), list->end(), [&](auto& n) { return n.get() == &root; });
        if (it != list->end()) {
            auto out = std::move(*it);
            list->erase(it);
            root.keep_across_scenes_ = false;
            on_structure_changed();
            return out;
        }
    }
    return nullptr;
}

void World::keep_across_scenes(Node& root) {
    if (root.parent()) {
        log_.error(root.path() + ": only a root node can survive scene loads");
        return;
    }
    if (root.keep_across_scenes_) return;
    auto it = std::find_if(scene_->roots.begin(), scene_->roots.end(),
                           [&](auto& n) { return n.get() == &root; });
    if (it == scene_->roots.end()) return;
    root.keep_across_scenes_ = true;
    // Ids left in the scene's table would be tied to the scene instead of the tree that outlives
    // it. Entries whose node is gone stay behind. erase gives the next entry, which keeps the loop
    // valid.
    for (auto id = scene_->ids.begin(); id != scene_->ids.end();) {
        Node* n = id->second.get();
        if (n && (n == &root || root.is_ancestor_of(n))) {
            persistent_ids_[id->first] = id->second;
            id = scene_->ids.erase(id);
        } else {
            ++id;
        }
    }
    persistent_.push_back(std::move(*it));
    scene_->roots.erase(it);
    on_structure_changed();
}

bool World::is_kept_across_scenes(const Node& node) const {
    const Node* n = &node;
    while (n->parent()) n = n->parent();
    return n->keep_across_scenes_;
}

std::vector<Node*> World::roots() const {
    std::vector<Node*> out;
    for (auto& r : scene_->roots) out.push_back(r.get());
    for (auto& r : persistent_) out.push_back(r.get());
    return out;
}

Node* World::find_node(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    auto first = path.substr(0, slash);
    auto rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // For "/A/B/C" first is "A" and rest is "B/C". Root names may repeat, so a root that lacks the
    // rest does not end the search.
    for (Node* r : roots()) {
        if (r->name() != first) continue;
        if (Node* n = r->find(rest)) return n;
    }
    return nullptr;
}

Node* World::find_by_id(std::string_view id) const {
    // An entry whose node is gone is no hit, so the kept table is still asked.
    if (auto it = scene_->ids.find(id); it != scene_->ids.end() && it->second)
        return it->second.get();
    if (auto it = persistent_ids_.find(id); it != persistent_ids_.end()) return it->second.get();
    return nullptr;
}

Node* World::find_active(std::string_view name) const {
    // Depth first, a node before its children; an inactive node hides even its active children.
    std::function<Node*(Node&)> walk = [&](Node& n) -> Node* {
        if (!n.active_self()) return nullptr;
        if (n.name() == name) return &n;
        for (auto& c : n.children())
            if (Node* hit = walk(*c)) return hit;
        return nullptr;
    };
    for (Node* r : roots())
        if (Node* hit = walk(*r)) return hit;
    return nullptr;
}

}  // namespace rt
