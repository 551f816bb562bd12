#pragma once
// The base of every game class. The world calls the lifecycle hooks in the frame order of
// docs/design.md; each call runs inside the error boundary.
//
// Threads: a scene load constructs behaviours and reads their fields on its own thread. Keep
// constructors and field setters to the object itself; the hooks run on the world's thread.

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/sequence.h"

namespace rt {

class Log;
class PrefStore;
class Resources;
struct ClassEntry;

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other) {}

    std::string type_name() const override;
    std::unique_ptr<Component> clone() const override;

    // Creation: the first time the node is active in hierarchy in a world.
    virtual void on_create() {}
    // First activation: in the frame stage after the behaviour first became active.
    virtual void on_first_activation() {}
    virtual void on_frame() {}
    virtual void on_fixed_step() {}
    // The app goes to the background (true) or comes back (false).
    virtual void on_pause(bool paused) { (void)paused; }
    // Late in the frame, after sequences and animations and before the end of the frame; also
    // when the app goes to the background and at quit, before the files are flushed. Only for
    // behaviours that asked for it, so that the others cost nothing.
    virtual void on_late_frame() {}
    void request_late_frame(bool on = true);
    virtual void on_destroy() {}

    // The node is active in hierarchy and the behaviour is not being destroyed.
    bool is_active() const;

    // Starts a sequence owned by this behaviour's node; it runs up to its first wait at once.
    SequenceHandle start_sequence(Sequence sequence, std::string name = {});
    void stop_sequence(const SequenceHandle& handle);
    // Stops every running sequence this behaviour started under that name.
    void stop_sequence(std::string_view name);
    // Keeps the frame's files off the disk while an effect this behaviour began is under way
    // and a kill in its middle would leave the level unfinishable (steps that wait on a signal
    // rather than on a timed sequence of the tap's). Released by release_save(), by the node
    // going inactive and by the behaviour's end; at most World::kMostSaveHold.
    void hold_save();
    void release_save();

    // Shortcuts to the world of this behaviour's node.
    World& world_ref() const;
    Log& log() const;
    PrefStore& prefs() const;
    Resources& resources() const;
    // The behaviour's own lines. Written in per-frame, fixed-step or late-frame calls, the same
    // line again and again is written once and counted (rt::Log, "Repeats"); elsewhere (clicks,
    // sequences, activation) every line is written.
    void log_error(std::string text) const;
    void log_info(std::string text) const;
    // A trace of the game's own ("OK", "2ss"): kept in the log, printed only when asked for.
    void log_debug(std::string text) const;

    // Its class's order, taken from the registry entry it was made from or found by.
    int execution_order() const { return order_; }
    bool is_created() const { return created_; }
    bool is_started() const { return started_; }

private:
    friend class Registry;
    friend class World;
    // The entry it was made from (scene file, copy) or found by when added to a world; null
    // outside a registry.
    const ClassEntry* entry() const;
    void set_entry(const ClassEntry* entry);

    const ClassEntry* entry_ = nullptr;
    int order_ = 0;
    bool created_ = false;
    bool started_ = false;
    bool start_pending_ = false;
    bool late_frame_ = false;
};

}  // namespace rt
