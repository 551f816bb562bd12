/*
 * Edits the list that events are told from: add and remove match observers by address, and a
 * removal during a call only blanks its place, which close_holes sweeps out later.
 */
#include "platform/world_observer.h"

#include <algorithm>

namespace rt {

namespace {

class EntryListener final : public WorldObserver {
public:
    explicit EntryListener(std::function<void(const std::string&)> told) : told_(std::move(told)) {}
    void on_entry_ran(const std::string& label) override {
        if (told_) told_(label);
    }

private:
    std::function<void(const std::string&)> told_;
};

}  // namespace

std::unique_ptr<WorldObserver> entry_listener(std::function<void(const std::string&)> told) {
    return std::make_unique<EntryListener>(std::move(told));
}

void WorldObservers::add(WorldObserver& observer) {
    // The list does not own the observer, so it must be removed before it is destroyed; one made
    // by entry_listener belongs to its caller.
    if (std::find(list_.begin(), list_.end(), &observer) == list_.end()) list_.push_back(&observer);
}

void WorldObservers::remove(WorldObserver& observer) {
    auto it = std::find(list_.begin(), list_.end(), &observer);
    if (it == list_.end()) return;
    // A call under way walks the list by index: the place stays, empty.
    if (telling_ > 0) {
        *it = nullptr;
        holes_ = true;
        return;
    }
    list_.erase(it);
}

// Blanked places are not counted, so the number drops as soon as a subscriber leaves, even during
// a call.
std::size_t WorldObservers::size() const {
    return static_cast<std::size_t>(
        std::count_if(list_.begin(), list_.end(), [](WorldObserver* o) { return o != nullptr; }));
}

void WorldObservers::close_holes() {
    std::erase(list_, nullptr);
    holes_ = false;
}

}  // namespace rt
