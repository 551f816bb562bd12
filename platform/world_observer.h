#pragma once
// What happened in a world's frame, told to whoever subscribed (World::add_observer): tests,
// tools and the level's capture keep what they need of it themselves. The world keeps nothing
// on their behalf; with nobody subscribed an event costs a branch.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class Node;

// Every call has a default that ignores it: a subscriber overrides what it wants. Calls come on
// the main thread, while the change is under way: a subscriber reads the world and may subscribe
// or leave, but changes nothing in it.
class WorldObserver {
public:
    virtual ~WorldObserver() = default;
    // A click-, callback-list or clip-event entry is about to run: "Class.Handler", or "" for
    // an entry code added without a label.
    virtual void on_entry_ran(const std::string& /*label*/) {}
    // An animation player started a clip.
    virtual void on_clip_played(const Node& /*node*/, const std::string& /*clip*/) {}
    // One of the node's own saved fields really changed: its active flag, its name, its
    // picture's texture or its button's enabled flag.
    virtual void on_saved_field_changed(const Node& /*node*/) {}
    // The tree's shape changed: a node came, went, moved or was reordered, or a node was given a
    // picture or a button.
    virtual void on_tree_changed() {}
};

// Told each entry's label through a function, for a tool that wants nothing else.
std::unique_ptr<WorldObserver> entry_listener(std::function<void(const std::string&)> told);

// A world's subscribers, told in the order they came. One removed during a call is not told
// again; one added during a call is told from the next event on.
class WorldObservers {
public:
    WorldObservers() = default;
    WorldObservers(const WorldObservers&) = delete;
    WorldObservers& operator=(const WorldObservers&) = delete;

    // Adding one already there changes nothing.
    void add(WorldObserver& observer);
    void remove(WorldObserver& observer);
    std::size_t size() const;
    // The room the list holds, for tests: none until somebody subscribes.
    std::size_t capacity() const { return list_.capacity(); }

    void entry_ran(const std::string& label) {
        if (!list_.empty()) tell([&](WorldObserver& o) { o.on_entry_ran(label); });
    }
    void clip_played(const Node& node, const std::string& clip) {
        if (!list_.empty()) tell([&](WorldObserver& o) { o.on_clip_played(node, clip); });
    }
    void saved_field_changed(const Node& node) {
        if (!list_.empty()) tell([&](WorldObserver& o) { o.on_saved_field_changed(node); });
    }
    void tree_changed() {
        if (!list_.empty()) tell([](WorldObserver& o) { o.on_tree_changed(); });
    }

private:
    template <class Call>
    void tell(const Call& call) {
        Telling scope(*this);
        // Those added meanwhile sit past the end the call began with.
        for (std::size_t i = 0, n = list_.size(); i < n; ++i)
            if (WorldObserver* o = list_[i]) call(*o);
    }
    struct Telling {
        WorldObservers& of;
        explicit Telling(WorldObservers& of) : of(of) { ++of.telling_; }
        ~Telling() {
            if (--of.telling_ == 0 && of.holes_) of.close_holes();
        }
        Telling(const Telling&) = delete;
        Telling& operator=(const Telling&) = delete;
    };
    void close_holes();

    // A subscriber removed during a call leaves a null until the outermost call is over.
    std::vector<WorldObserver*> list_;
    int telling_ = 0;
    bool holes_ = false;
};

}  // namespace rt
