/*
 * Keeps the scene tree: ownership, order, activation, path lookup and the conversion between local
 * and world transforms. A parent owns its children through unique_ptr, and parent_ and world_ are
 * plain back pointers that must be updated with each move. Changes to the tree first settle these
 * links, then tell the parent's components and the world, so that the callbacks see the finished
 * structure. World values are not cached: they are worked out by walking up the parents on each
 * call.
 */
#include "platform/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/world.h"

namespace rt {

namespace {

// Turns x and y about the z axis and leaves z alone: (1, 0) by 90 degrees becomes (0, 1), up to
// rounding.
Vec3 rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * std::numbers::pi_v<float> / 180.f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Used to undo a parent's scale. An axis scaled to 0 has no inverse, so it gives 0 in place of an
// infinity or NaN.
float safe_div(float a, float b) {
    return b == 0 ? 0 : a / b;
}

}  // namespace

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Children and components go while this node is still whole: they may ask for their world.
    children_.clear();
    components_.clear();
}

void Node::set_name(std::string name) {
    if (name == name_) return;
    name_ = std::move(name);
    if (world_) world_->note_state_change(*this);
}

bool Node::active_in_hierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

bool Node::destroy_pending_in_hierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->destroy_pending_) return true;
    return false;
}

bool Node::live_and_active_in_hierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_ || n->destroy_pending_) return false;
    return true;
}

void Node::set_active(bool active) {
    if (active_ == active) return;
    // Must be read before the flag changes. Under an inactive parent both was and now are false,
    // so the world hears of a state change but not of an activation change.
    bool was = active_in_hierarchy();
    active_ = active;
    if (parent_) parent_->notify_children_changed();
    bool now = active_in_hierarchy();
    if (!world_) return;
    world_->note_state_change(*this);
    if (was != now) world_->on_activation_changed(*this, now);
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

Node* Node::child(long long index) const {
    return at(children_, index).get();
}

// A result of 0 can also mean that the node has no parent and no world, or was not found among the
// roots.
int Node::sibling_index() const {
    if (!parent_) {
        if (!world_) return 0;
        auto roots = world_->roots();
        auto it = std::find(roots.begin(), roots.end(), this);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto& sib = parent_->children_;
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::set_sibling_index(int index) {
    // Only children can be reordered here; for a root the call does nothing.
    if (!parent_) return;
    auto& sib = parent_->children_;
    int from = sibling_index();
    // The list holds at least this node, so the upper bound is never below 0.
    int to = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == to) return;
    auto moving = std::move(sib[from]);
    sib.erase(sib.begin() + from);
    // The index counts positions after the removal: in A B C D, moving A to 2 leaves B C D and
    // then gives B C A D, with A at 2.
    sib.insert(sib.begin() + to, std::move(moving));
    parent_->notify_children_changed();
    if (world_) {
        world_->on_structure_changed();
        world_->note_state_change();
    }
}

// The walk starts at other's parent, so a node is not its own ancestor, and null gives false.
bool Node::is_ancestor_of(const Node* other) const {
    for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

RectTransform& Node::rect() {
    if (world_) world_->services().note_view_change(*this);
    return rect_;
}

Services* Node::services() const {
    return world_ ? &world_->services() : nullptr;
}

// Sets pointers only, with no callbacks; callers notify the world afterwards.
void Node::set_world_recursive(World* world) {
    world_ = world;
    for (auto& c : children_) c->set_world_recursive(world);
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    Node* raw = child.get();
    child->parent_ = this;
    children_.push_back(std::move(child));
    notify_children_changed();
    if (world_) {
        // The whole subtree must know its world before the callbacks below run.
        raw->set_world_recursive(world_);
        world_->on_structure_changed();
        world_->note_state_change();
        if (raw->active_in_hierarchy()) world_->on_activation_changed(*raw, true);
    }
    return raw;
}

// Hands ownership to the caller: dropping the result destroys this node. world_ stays as it was,
// and a node without a parent gives null.
std::unique_ptr<Node> Node::detach() {
    std::unique_ptr<Node> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == this; });
        if (it != sib.end()) {
            self = std::move(*it);
            sib.erase(it);
            parent_->notify_children_changed();
        }
        parent_ = nullptr;
    }
    return self;
}

void Node::set_parent(Node* parent, bool keep_world) {
    if (!parent) throw Error("set_parent: the new parent does not exist");
    // A move under itself would make a cycle, and the loops that walk up parent_ would never end.
    if (parent == this || is_ancestor_of(parent))
        throw Error("set_parent: \"" + name_ + "\" cannot move under itself");
    // Already there: it goes to the end all the same, where a move from elsewhere puts it.
    if (parent == parent_) {
        set_sibling_index(static_cast<int>(parent_->children_.size()) - 1);
        return;
    }
    // Taken before the move, because these values depend on the old chain of parents.
    Vec3 wpos = world_position();
    float wrot = world_rotation();
    Vec3 wscale = world_scale();
    bool was = active_in_hierarchy();

    std::unique_ptr<Node> self;
    if (parent_) {
        self = detach();
    } else if (world_) {
        self = world_->take_root(*this);
    }
    // Neither a parent nor a world gave up ownership, so there is nothing to hand to the new
    // parent.
    if (!self) throw Error("set_parent: \"" + name_ + "\" is not owned by a tree");
    parent_ = parent;
    parent->children_.push_back(std::move(self));
    parent->notify_children_changed();

    if (keep_world) {
        Vec3 pscale = parent->world_scale();
        // Local values are the world values with the new parent's share taken out: rotation 90
        // under a parent at 30 becomes 60, scale 2 under a parent of 4 becomes 0.5.
        rect_.rotation = wrot - parent->world_rotation();
        rect_.scale = {safe_div(wscale.x, pscale.x), safe_div(wscale.y, pscale.y),
                       safe_div(wscale.z, pscale.z)};
        // Needs parent_ to be the new parent already, since it converts through it.
        set_world_position(wpos);
    }
    World* w = parent->world_;
    if (w != world_) set_world_recursive(w);
    if (w) {
        w->on_structure_changed();
        w->note_state_change();
        bool now = active_in_hierarchy();
        if (was != now) w->on_activation_changed(*this, now);
    }
}

void Node::notify_children_changed() {
    for (auto& c : components_) c->on_children_changed();
}

// Empty parts are skipped, so "/A//B" equals "A/B", and an empty path gives this node. There is no
// backtracking: if the first A has no B, a second A is not tried.
Node* Node::find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (auto& c : n->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        n = next;
    }
    return const_cast<Node*>(n);
}

std::string Node::path() const {
    std::string out;
    for (const Node* n = this; n; n = n->parent_) out = "/" + n->name_ + out;
    return out;
}

// Scales the local position by the parent, rotates it, then adds the parent's position. With a
// parent at (10, 0), scale 2 and rotation 90, local (3, 0) becomes (6, 0), then (0, 6), then (10,
// 6).
Vec3 Node::world_position() const {
    if (!parent_) return rect_.pos;
    Vec3 ps = parent_->world_scale();
    Vec3 local{rect_.pos.x * ps.x, rect_.pos.y * ps.y, rect_.pos.z * ps.z};
    return parent_->world_position() + rotate(local, parent_->world_rotation());
}

float Node::world_rotation() const {
    return rect_.rotation + (parent_ ? parent_->world_rotation() : 0.f);
}

Vec3 Node::world_scale() const {
    if (!parent_) return rect_.scale;
    Vec3 p = parent_->world_scale();
    return {rect_.scale.x * p.x, rect_.scale.y * p.y, rect_.scale.z * p.z};
}

void Node::set_world_position(Vec3 pos) {
    if (!parent_) {
        rect().pos = pos;
        return;
    }
    // Undoes world_position() in reverse order: (10, 6) becomes (0, 6), then (6, 0), then (3, 0)
    // for the same parent. On an axis where the parent's scale is 0 the local value becomes 0.
    Vec3 d = rotate(pos - parent_->world_position(), -parent_->world_rotation());
    Vec3 ps = parent_->world_scale();
    rect().pos = {safe_div(d.x, ps.x), safe_div(d.y, ps.y), safe_div(d.z, ps.z)};
}

Component* Node::attach_component(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before the world is told, so the component already knows its node. The pointer passed in
    // must not be null.
    raw->node_ = this;
    components_.push_back(std::move(component));
    if (world_) world_->on_component_added(*raw);
    return raw;
}

void Node::throw_missing_component(std::string_view type) const {
    throw Error(path() + " has no " + std::string(type));
}

void Node::destroy() {
    if (destroy_pending_) return;
    if (world_) {
        world_->defer_destroy(*this);
    } else {
        // Outside a world only the flag is set; nothing is freed here.
        destroy_pending_ = true;
    }
}

// Links are written directly, not through add_child() or attach_component(), so copying causes no
// callbacks. A pending destroy and keep_across_scenes_ are not carried over.
std::unique_ptr<Node> Node::clone() const {
    auto copy = std::make_unique<Node>(name_);
    copy->active_ = active_;
    copy->rect_ = rect_;
    for (auto& c : components_) {
        auto cc = c->clone();
        cc->node_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (auto& child : children_) {
        auto cc = child->clone();
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

}  // namespace rt
