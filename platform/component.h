#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/object.h"

namespace rt {

class CallbackList;
class Node;
class World;
struct Services;

class Component : public Object {
public:
    Component() = default;
    // A copy belongs to no node until it is added to one.
    Component(const Component& other) : Object(other) {}
    Component& operator=(const Component&) = delete;

    Node* node() const { return node_; }
    // The node's world, or nullptr while the node is outside one.
    World* world() const;
    // The services of the node's world, or nullptr outside one.
    Services* services() const;
    // The class name as scene files spell it.
    virtual std::string type_name() const = 0;
    virtual std::unique_ptr<Component> clone() const = 0;
    // Names a runtime component class cheaply, for lookups on hot paths; null for behaviours.
    virtual const void* class_tag() const { return nullptr; }
    // Each time the node becomes active / inactive in hierarchy inside a world.
    virtual void on_activate() {}
    virtual void on_deactivate() {}
    // The node's children changed: one came or went, moved among them, or turned its own active
    // flag. Called in and outside a world.
    virtual void on_children_changed() {}
    bool is_activated() const { return activated_; }

protected:
    // Runs a click or callback list; errors go to the log of the node's world, where an entry
    // that keeps failing the same way is one line and a count, as a lifecycle call is, or to
    // standard error outside one.
    void run_callbacks(const CallbackList& list, const std::string& where);
    // What the world shows of this component changed (Services::view_changes); nothing outside
    // a world.
    void note_view_change() const;
    // Moves the world's state revision on and tells its observers the node's saved field changed
    // (Services::note_saved_field_changed), and notes a change of what it shows as
    // note_view_change does; nothing outside a world.
    void note_state_change() const;

private:
    friend class Node;
    friend class World;
    Node* node_ = nullptr;
    // on_activate ran and on_deactivate has not yet.
    bool activated_ = false;
    // A lifecycle call of it (World::guarded_at) or an entry of a list it runs failed, and the
    // log counts its repeats.
    bool failing_ = false;
};

}  // namespace rt
