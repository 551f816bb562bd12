#pragma once
// A node of the scene tree. It has a name, its own active flag, ordered children, components and
// a rect transform. It is active in hierarchy when its own flag and every parent's are set.
//
// Threads: a node in a world belongs to its world's thread. A scene load builds nodes on a thread
// of its own while they are in no world, where their calls reach no world; the switch hands
// them over.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace rt {

class World;
struct Services;

struct RectTransform {
    Vec3 pos;             // local position
    Vec2 size{100, 100};  // width, height in the parent's units
    float rotation = 0;   // degrees about the view axis
    Vec3 scale{1, 1, 1};
};

class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name);

    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    // Destroy was asked for this node or a parent: it goes at the end of the frame.
    bool destroy_pending_in_hierarchy() const;
    // Active in hierarchy and no destroy pending on the way up: one walk of the parents.
    bool live_and_active_in_hierarchy() const;
    void set_active(bool active);

    Node* parent() const { return parent_; }
    Node* root();
    std::size_t child_count() const { return children_.size(); }
    // Checked: an index outside the children throws rt::Error.
    Node* child(long long index) const;
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    int sibling_index() const;
    void set_sibling_index(int index);

    // Adds a node as the last child; creation and activation calls follow when in a world.
    Node* add_child(std::unique_ptr<Node> child);
    // Moves this node under `parent` as its last child, also when it is there already.
    // keep_world keeps the world position, rotation and scale; otherwise the local values stay.
    // A null parent is refused.
    void set_parent(Node* parent, bool keep_world);
    bool is_ancestor_of(const Node* other) const;

    // "A/B/C" below this node, first match by name at every step.
    Node* find(std::string_view path) const;
    // "/Root/A/B" from the roots of the world.
    std::string path() const;

    // Write access marks the transform as changed (Services::view_changes); read
    // through a const node.
    RectTransform& rect();
    const RectTransform& rect() const { return rect_; }
    void set_local_position(Vec3 pos) { rect().pos = pos; }
    Vec3 world_position() const;
    float world_rotation() const;
    Vec3 world_scale() const;
    void set_world_position(Vec3 pos);

    template <class T, class... Args>
    T* add_component(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach_component(std::move(c));
        return raw;
    }
    Component* add_component(std::unique_ptr<Component> component) {
        return attach_component(std::move(component));
    }
    template <class T>
    T* get_component() const {
        for (auto& c : components_) {
            // Runtime components carry a tag: no cast through the class hierarchy is needed.
            if constexpr (requires { T::tag(); }) {
                if (c->class_tag() == T::tag()) return static_cast<T*>(c.get());
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    // Like get_component, but a missing component is the runtime's error.
    template <class T>
    T& component() const {
        if (T* t = get_component<T>()) return *t;
        throw_missing_component(class_name(typeid(T)));
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Deferred to the end of the frame; outside a world the node goes at once with its parent.
    void destroy();

    // A deep copy: nodes, runtime components and behaviours (code-appended click entries stay
    // behind). The copy is not in any tree yet.
    std::unique_ptr<Node> clone() const;

    World* world() const { return world_; }
    // What the runtime's components reach in the node's world; null outside one.
    Services* services() const;

private:
    friend class World;
    Component* attach_component(std::unique_ptr<Component> component);
    [[noreturn]] void throw_missing_component(std::string_view type) const;
    void set_world_recursive(World* world);
    std::unique_ptr<Node> detach();
    void notify_children_changed();

    std::string name_;
    bool active_ = true;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform rect_;
    World* world_ = nullptr;
    bool keep_across_scenes_ = false;
};

}  // namespace rt
