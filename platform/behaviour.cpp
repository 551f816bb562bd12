/*
 * Ties a behaviour to its registry entry and to the world of its node. Naming and copying go
 * through entry(), and the rest is passed on to the world. Calls that start something or must
 * return something use world_ref(), which throws outside a world; those that stop or release
 * something do nothing there.
 */
#include "platform/behaviour.h"

#include <cstdlib>
#include <memory>

#include "platform/node.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace rt {

const ClassEntry* Behaviour::entry() const {
    if (entry_) return entry_;
    // Not yet stamped (e.g. on a node still inactive): the world's registry by type.
    if (World* w = world(); w && w->registry()) return w->registry()->find(typeid(*this));
    // Callers must expect null: type_name() then falls back to the C++ type, and clone() throws.
    return nullptr;
}

void Behaviour::set_entry(const ClassEntry* entry) {
    entry_ = entry;
    order_ = entry ? entry->order : 0;
}

std::string Behaviour::type_name() const {
    if (const ClassEntry* e = entry()) return e->name;
    return class_name(typeid(*this));
}

std::unique_ptr<Component> Behaviour::clone() const {
    if (const ClassEntry* e = entry(); e && e->copy) return e->copy(*this);
    throw Error(type_name() + " cannot be copied");
}

bool Behaviour::is_active() const {
    // destroy_pending_ covers this behaviour being removed alone, while the node's check covers
    // the node and its place in the hierarchy.
    return is_activated() && !destroy_pending_ && node() && node()->live_and_active_in_hierarchy();
}

World& Behaviour::world_ref() const {
    World* w = world();
    if (!w) throw Error(type_name() + " is not in a running world");
    return *w;
}

SequenceHandle Behaviour::start_sequence(Sequence sequence, std::string name) {
    return world_ref().start_sequence(*this, std::move(sequence), std::move(name));
}

void Behaviour::hold_save() {
    world_ref().hold_save(*this, true);
}

void Behaviour::release_save() {
    // Uses world() rather than world_ref(), so a release after the behaviour has left its world
    // does not throw.
    if (World* w = world()) w->hold_save(*this, false);
}

void Behaviour::request_late_frame(bool on) {
    // An unchanged request returns early and so does not report a structure change to the world.
    // Without a world the flag is still kept.
    if (on == late_frame_) return;
    late_frame_ = on;
    if (World* w = world()) w->on_structure_changed();
}

void Behaviour::stop_sequence(const SequenceHandle& handle) {
    if (World* w = world()) w->stop_sequence(handle);
}

void Behaviour::stop_sequence(std::string_view name) {
    if (World* w = world()) w->stop_sequences(*this, name);
}

Log& Behaviour::log() const {
    return world_ref().log();
}
PrefStore& Behaviour::prefs() const {
    return world_ref().prefs();
}
Resources& Behaviour::resources() const {
    return world_ref().resources();
}
void Behaviour::log_error(std::string text) const {
    World& w = world_ref();
    // The world's flag tells a repeating stage from a single call. The empty argument stands where
    // CallbackList passes the name of an entry's run, so these lines carry the behaviour as their
    // source and no run name.
    if (w.repeating_stage_)
        w.log().error_from(*this, {}, std::move(text));
    else
        w.log().error(std::move(text));
}
void Behaviour::log_info(std::string text) const {
    World& w = world_ref();
    if (w.repeating_stage_)
        w.log().info_from(*this, {}, std::move(text));
    else
        w.log().info(std::move(text));
}

void Behaviour::log_debug(std::string text) const {
    World& w = world_ref();
    if (w.repeating_stage_)
        w.log().debug_from(*this, {}, std::move(text));
    else
        w.log().debug(std::move(text));
}

}  // namespace rt
