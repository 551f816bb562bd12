/*
 * Runs coroutines step by step across frames, each tracked by a record that the world's list and
 * the caller's handle both refer to. start_sequence takes the first step at once; run_sequences
 * later picks the records whose wait is over and passes them to resume, which takes one step and
 * works out when the next wait ends. Completing, failing and cancelling all go through finish,
 * which settles the state and destroys the coroutine.
 */
#include "platform/world.h"

#include <algorithm>

#include "platform/behaviour.h"
#include "platform/log.h"
#include "platform/world_detail.h"

// Timed sequences: started on a behaviour, owned by its node, resumed in the sequence stage.

namespace rt {

using detail::kTimeEpsilon;
using detail::where;

SequenceState SequenceHandle::state() const {
    return record_ ? record_->state : SequenceState::done;
}

SequenceHandle World::start_sequence(Behaviour& starter, Sequence sequence, std::string name) {
    auto rec = std::make_shared<SequenceRecord>();
    rec->handle = sequence.release();
    rec->owner = starter.node();
    rec->starter = &starter;
    rec->name = std::move(name);
    rec->holds_save = services_.save_hold_context;
    if (!rec->handle) {
        rec->state = SequenceState::done;
        return SequenceHandle(rec);
    }
    if (!starter.node() || !starter.node()->active_in_hierarchy() ||
        starter.node()->destroy_pending_in_hierarchy()) {
        log_.error(where(starter, "start_sequence") + ": " +
                   (rec->name.empty() ? "a sequence" : "sequence " + rec->name) +
                   " cannot start while the node is inactive");
        finish(*rec, SequenceState::cancelled);
        return SequenceHandle(rec);
    }
    // Listed before its first step, so stop_sequences and cancel_sequences_below can already find
    // it if that step calls them.
    sequences_.push_back(rec);
    resume(rec);
    return SequenceHandle(rec);
}

// The first ending wins: a repeated call finds the state settled and the handle empty. While a
// step is running only the state changes, because a coroutine must not be destroyed while it
// executes; resume calls again once the step has returned.
void World::finish(SequenceRecord& rec, SequenceState state) {
    if (rec.state == SequenceState::running) rec.state = state;
    if (rec.handle && !rec.resuming) {
        rec.handle.destroy();
        rec.handle = {};
    }
}

void World::resume(const std::shared_ptr<SequenceRecord>& rec) {
    rec->resuming = true;
    {
        // What a held sequence's step starts holds the save too.
        detail::ScopedFlag held(services_.save_hold_context, rec->holds_save);
        rec->handle.resume();
    }
    rec->resuming = false;
    auto& promise = rec->handle.promise();
    // Tested before done(), because a coroutine that let an exception out is at its end too and
    // would pass for a normal finish. The promise lives inside the coroutine, so the error is
    // logged before finish destroys it.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            std::string owner = rec->starter ? where(*rec->starter.get(), "sequence") : "sequence";
            log_.error(owner + (rec->name.empty() ? "" : " " + rec->name) + ": " + e.what());
        } catch (...) {
            log_.error("sequence: unknown error");
        }
        finish(*rec, SequenceState::done);
        return;
    }
    if (rec->handle.done()) {
        finish(*rec, SequenceState::done);
        return;
    }
    if (rec->state != SequenceState::running) {
        // Cancelled by its own step: the step completed, nothing more runs.
        finish(*rec, rec->state);
        return;
    }
    rec->suspended_frame = time_.frame;
    Wait& w = promise.wait;
    // The deadline counts from this suspension: a step that ends at time 2.0 and waits 1.5 is due
    // at 3.5.
    if (w.kind == Wait::Kind::scaled) w.until_time = time_.time + w.seconds;
    if (w.kind == Wait::Kind::real) w.until_time = time_.real_time + w.seconds;
}

void World::run_sequences() {
    // A step may start sequences and so grow the list; walking a copy keeps the loop valid.
    auto snapshot = sequences_;
    for (auto& rec : snapshot) {
        if (rec->state != SequenceState::running || !rec->handle) continue;
        // Its node goes at the end of this frame, which cancels it.
        if (Node* owner = rec->owner.get(); owner && owner->destroy_pending_in_hierarchy())
            continue;
        // A wait always lasts into a later frame than the one it began in.
        if (rec->suspended_frame >= time_.frame) continue;
        Wait& w = rec->handle.promise().wait;
        bool due = false;
        switch (w.kind) {
            case Wait::Kind::none:
            case Wait::Kind::frame:
                due = true;
                break;
            case Wait::Kind::scaled:
                // The tolerance keeps a rounding error just short of the deadline from costing
                // another frame.
                due = time_.time + kTimeEpsilon >= w.until_time;
                break;
            case Wait::Kind::real:
                due = time_.real_time + kTimeEpsilon >= w.until_time;
                break;
            case Wait::Kind::until:
                // A missing condition counts as met; one that gives false is asked again on a
                // later frame.
                guarded("sequence condition", [&] { due = !w.condition || w.condition(); });
                break;
        }
        if (due) resume(rec);
    }
    // The stopping methods only mark records, so they can walk the list while they do it; settled
    // ones are dropped here.
    std::erase_if(sequences_, [](auto& rec) { return rec->state != SequenceState::running; });
}

void World::stop_sequence(const SequenceHandle& handle) {
    if (handle.record()) finish(*handle.record(), SequenceState::cancelled);
}

void World::stop_sequences(Behaviour& starter, std::string_view name) {
    // The name must match exactly, so an empty one stops just this starter's unnamed sequences.
    for (auto& rec : sequences_)
        if (rec->state == SequenceState::running && rec->starter.get() == &starter &&
            rec->name == name)
            finish(*rec, SequenceState::cancelled);
}

std::size_t World::running_sequences() const {
    return static_cast<std::size_t>(
        std::count_if(sequences_.begin(), sequences_.end(),
                      [](auto& r) { return r->state == SequenceState::running; }));
}

void World::cancel_sequences_below(Node& node, bool only_inactive) {
    for (auto& rec : sequences_) {
        if (rec->state != SequenceState::running) continue;
        Node* owner = rec->owner.get();
        // A sequence whose owner is gone counts as below whichever node was passed, and
        // only_inactive does not spare it.
        bool below = !owner || owner == &node || node.is_ancestor_of(owner);
        if (!below) continue;
        if (only_inactive && owner && owner->active_in_hierarchy()) continue;
        finish(*rec, SequenceState::cancelled);
    }
}

}  // namespace rt
