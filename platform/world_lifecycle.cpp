#include <algorithm>
#include <climits>

#include "platform/behaviour.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/components/text.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/world.h"
#include "platform/world_detail.h"

// The lifecycle: creation, activation and deactivation calls, first activations, destroys.

namespace rt {

using detail::collect_active;
using detail::collect_all;

void World::stamp_entry(Behaviour& b) const {
    // An entry is looked up once and then kept. typeid on the reference gives the concrete class,
    // which is the key the registry needs.
    if (!b.entry_ && config_.registry) b.set_entry(config_.registry->find(typeid(b)));
}

void World::on_activation_changed(Node& node, bool now_active) {
    on_structure_changed();
    if (now_active)
        activate_tree({&node});
    else
        deactivate_tree(node);
}

void World::on_component_added(Component& component) {
    on_structure_changed();
    // A node's first picture or button is part of what a level's saved state records.
    const void* tag = component.class_tag();
    if (tag == Image::tag() || tag == Button::tag()) note_state_change();
    if (auto* b = dynamic_cast<Behaviour*>(&component)) stamp_entry(*b);
    Node* n = component.node();
    if (auto* text = n->get_component<Text>()) text->mark_mesh_dirty();
    if (n->active_in_hierarchy()) activate_component(component);
}

// Tops that are inactive in the hierarchy are skipped, so an active node under an inactive parent
// waits until that parent is switched on.
void World::activate_tree(const std::vector<Node*>& tops) {
    std::vector<Component*> comps;
    for (Node* top : tops)
        if (top->active_in_hierarchy()) collect_active(*top, comps);
    // Behaviours take their order number at creation; the creation stage itself needs it.
    for (Component* c : comps)
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->created_) stamp_entry(*b);
    // Runtime components first, then behaviours by execution order, each in tree order.
    std::stable_sort(comps.begin(), comps.end(), [](Component* a, Component* b) {
        auto* ba = dynamic_cast<Behaviour*>(a);
        auto* bb = dynamic_cast<Behaviour*>(b);
        // INT_MIN puts components that are not behaviours first. An image and behaviours of order
        // 5 and -10 run as image, -10, 5; the stable sort keeps tree order among equals.
        int oa = ba ? ba->order_ : INT_MIN;
        int ob = bb ? bb->order_ : INT_MIN;
        return oa < ob;
    });
    std::vector<Ref<Component>> refs(comps.begin(), comps.end());
    for (auto& r : refs)
        if (Component* c = r.get()) activate_component(*c);
}

void World::activate_component(Component& c) {
    if (c.activated_ || c.destroy_pending_ || !c.node() ||
        c.node()->destroy_pending_in_hierarchy() || !c.node()->active_in_hierarchy())
        return;
    // What an activation starts starts again when a restore activates the node: it is no part of
    // the tap that showed it, and holds no save (a panel's endless loop would hold it for good).
    detail::ScopedFlag not_held(services_.save_hold_context, false);
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) {
        c.activated_ = true;
        guarded_at(c, "on_activate", [&] { c.on_activate(); });
        return;
    }
    if (!b->created_) {
        b->created_ = true;
        guarded_at(c, "on_create", [&] { b->on_create(); });
        // The creation call may have deactivated or destroyed its own node.
        if (b->activated_ || b->destroy_pending_ || b->node()->destroy_pending_in_hierarchy() ||
            !b->node()->active_in_hierarchy())
            return;
    }
    b->activated_ = true;
    guarded_at(c, "on_activate", [&] { b->on_activate(); });
    if (!b->started_ && !b->start_pending_) {
        b->start_pending_ = true;
        starts_pending_ = true;
    }
}

void World::deactivate_tree(Node& top) {
    std::vector<Component*> comps;
    // The top is already inactive here, so collect_active would stop at once; activated_ picks out
    // the components that need the call.
    collect_all(top, comps);
    std::vector<Ref<Component>> refs(comps.begin(), comps.end());
    for (auto& r : refs) {
        Component* c = r.get();
        // An earlier on_deactivate may have switched this node on again; its component then stays
        // activated and gets no call.
        if (!c || !c->activated_ || c->node()->active_in_hierarchy()) continue;
        c->activated_ = false;
        guarded_at(*c, "on_deactivate", [&] { c->on_deactivate(); });
    }
    cancel_sequences_below(top, true);
}

// At most 64 passes run, so starts that keep activating new behaviours cannot hold up the frame
// for ever. What is left keeps its flags and is taken up by the next call.
void World::run_starts() {
    // Starts may activate further behaviours; those start in the same stage.
    for (int pass = 0; starts_pending_ && pass < 64; ++pass) {
        // Cleared before the calls: a behaviour activated by one of them sets it again and so
        // earns another pass.
        starts_pending_ = false;
        std::vector<Component*> all;
        for (Node* r : roots()) collect_all(*r, all);
        std::vector<Behaviour*> due;
        for (Component* c : all)
            if (auto* b = dynamic_cast<Behaviour*>(c); b && b->start_pending_) due.push_back(b);
        std::stable_sort(due.begin(), due.end(),
                         [](Behaviour* a, Behaviour* b) { return a->order_ < b->order_; });
        std::vector<Ref<Behaviour>> refs(due.begin(), due.end());
        for (auto& r : refs) {
            Behaviour* b = r.get();
            if (!b) continue;
            // Cleared even when the behaviour is inactive. started_ is still false then, so
            // activate_component can set the flag again.
            b->start_pending_ = false;
            // Deactivated meanwhile: it starts when it is next activated.
            if (!b->is_active() || b->started_) continue;
            b->started_ = true;
            on_structure_changed();
            guarded_at(*b, "on_first_activation", [&] { b->on_first_activation(); });
        }
    }
}

void World::defer_destroy(Node& node) {
    if (node.destroy_pending_) return;
    node.destroy_pending_ = true;
    pending_destroy_.emplace_back(&node);
    // Cached component lists must drop the subtree at once.
    on_structure_changed();
}

// Works in two passes, so the whole subtree has had its on_deactivate before the first on_destroy.
// A behaviour that was never created gets neither call.
void World::destroy_tree_calls(Node& node) {
    std::vector<Component*> comps;
    collect_all(node, comps);
    std::vector<Ref<Component>> refs(comps.begin(), comps.end());
    for (auto& r : refs) {
        Component* c = r.get();
        if (!c || !c->activated_) continue;
        c->activated_ = false;
        guarded_at(*c, "on_deactivate", [&] { c->on_deactivate(); });
    }
    for (auto& r : refs) {
        auto* b = dynamic_cast<Behaviour*>(r.get());
        if (!b || !b->created_) continue;
        b->destroy_pending_ = true;
        guarded_at(*b, "on_destroy", [&] { b->on_destroy(); });
    }
    cancel_sequences_below(node, false);
}

void World::destroy_now(Node& node) {
    destroy_tree_calls(node);
    // Ownership comes from the parent or from the root lists. The node is unlinked first and freed
    // last, once the structure has been marked as changed.
    std::unique_ptr<Node> owned = node.parent() ? node.detach() : take_root(node);
    on_structure_changed();
    note_state_change();
    owned.reset();
}

void World::run_destroys() {
    for (int pass = 0; !pending_destroy_.empty() && pass < 64; ++pass) {
        // The queue is moved out because on_destroy may queue more nodes, which go in the next
        // pass. A node already freed with its parent earlier in the batch yields null and is
        // skipped.
        auto batch = std::move(pending_destroy_);
        pending_destroy_.clear();
        for (auto& r : batch)
            if (Node* n = r.get()) destroy_now(*n);
    }
}

}  // namespace rt
