/*
 * Stores the three parts of a callback list and runs them as one. Entries with a target hold its
 * anchor, through which run can tell that the target is gone before calling it. Both invoke
 * functions end in run, which logs an entry's exception and goes on with the next. Removing and
 * counting look only at the appended and last parts, so wired entries stay.
 */
#include "platform/callback_list.h"

#include <algorithm>
#include <cstdint>

#include "platform/log.h"
#include "platform/node.h"
#include "platform/world_observer.h"

namespace rt {

namespace {

bool target_gone(const CallbackList::Entry& e) {
    // An entry without a target, such as a free function, has nothing that could go away.
    if (!e.target) return false;
    Object* o = e.target->object;
    if (!o || o->is_destroy_pending()) return true;
    // A target inside a subtree waiting for destroy is gone as well.
    if (auto* c = dynamic_cast<Component*>(o))
        return c->node() && c->node()->destroy_pending_in_hierarchy();
    if (auto* n = dynamic_cast<Node*>(o)) return n->destroy_pending_in_hierarchy();
    return false;
}

// Matches the removable entries of this handler on this target.
auto same_handler(Object* target, const HandlerKey& key) {
    // The key is captured by reference, so the predicate must be used while the caller's key is
    // alive; every use here is within one call.
    return [target, &key](const CallbackList::Entry& e) {
        Object* o = e.target ? e.target->object : nullptr;
        return e.removable && e.key == key && o == target;
    };
}

}  // namespace

void CallbackList::add_wired(Object* target, std::string label, std::function<void()> call) {
    wired_.push_back(
        {target ? target->anchor() : nullptr, {}, std::move(call), std::move(label), false});
}

void CallbackList::append_call(Object* target, std::function<void()> call, std::string label) {
    // The empty key and the false flag keep remove() from matching a closure; clear_appended()
    // still drops it.
    appended_.push_back(
        {target ? target->anchor() : nullptr, {}, std::move(call), std::move(label), false});
}

void CallbackList::push(Object* target, HandlerKey key, std::function<void()> call,
                        std::string label) {
    appended_.push_back(
        {target ? target->anchor() : nullptr, key, std::move(call), std::move(label), true});
}

void CallbackList::push_last(Object* target, HandlerKey key, std::function<void()> call,
                             std::string label) {
    // Only the last part is searched, so the same handler may also be among the appended entries.
    // On a repeat the first entry stays, with its own label.
    if (std::any_of(last_.begin(), last_.end(), same_handler(target, key))) return;
    last_.push_back(
        {target ? target->anchor() : nullptr, key, std::move(call), std::move(label), true});
}

void CallbackList::erase(Object* target, const HandlerKey& key) {
    // The key covers the function but not a bound argument: after appending one method with 1 and
    // again with 2, a single remove drops both.
    std::erase_if(appended_, same_handler(target, key));
    std::erase_if(last_, same_handler(target, key));
}

int CallbackList::count_key(Object* target, const HandlerKey& key) const {
    auto in = [&](const std::vector<Entry>& part) {
        return std::count_if(part.begin(), part.end(), same_handler(target, key));
    };
    return static_cast<int>(in(appended_) + in(last_));
}

void CallbackList::invoke(Log& log, const std::string& where, WorldObservers* observers) const {
    run(log, where, observers, nullptr, nullptr);
}

void CallbackList::invoke_from(const Object& source, bool& failing, Log& log,
                               const std::string& where, WorldObservers* observers) const {
    run(log, where, observers, &source, &failing);
}

std::string CallbackList::run_name(std::size_t i) const {
    // The address sets this list apart from others, and the index is the entry's position in the
    // joined list: with two wired entries, the first appended one is [2].
    return "list " + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "[" +
           std::to_string(i) + "]";
}

void CallbackList::run(Log& log, const std::string& where, WorldObservers* observers,
                       const Object* source, bool* failing) const {
    // The list as it stood when the click began: entries added or removed meanwhile wait for
    // the next invoke.
    std::vector<Entry> snapshot;
    // The copy also keeps each callable alive while it runs, even if the call clears or changes
    // this list.
    snapshot.reserve(size());
    snapshot.insert(snapshot.end(), wired_.begin(), wired_.end());
    snapshot.insert(snapshot.end(), appended_.begin(), appended_.end());
    snapshot.insert(snapshot.end(), last_.begin(), last_.end());
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        const Entry& e = snapshot[i];
        // Checked right before each call, because an earlier entry may have destroyed the target
        // of a later one.
        if (target_gone(e)) continue;
        if (observers) observers->entry_ran(e.label);
        try {
            e.call();
        } catch (const std::exception& ex) {
            // Gives, for example, "/Root/Key: Button.onClick[1] Class.Handler: message". The index
            // counts from 0 and includes skipped entries.
            std::string line = where + "[" + std::to_string(i) + "]" +
                               (e.label.empty() ? "" : " " + e.label) + ": " + ex.what();
            if (source) {
                log.error_from(*source, run_name(i), std::move(line));
                *failing = true;
            } else {
                log.error(std::move(line));
            }
            continue;
        }
        if (source && *failing) {
            // A success closes this entry's own run, but the mark stays set while the source has
            // others open: if entries 0 and 2 were failing and 0 now succeeds, it remains true
            // because of 2.
            log.end_run(*source, run_name(i));
            *failing = log.has_open_calls(*source);
        }
    }
}

}  // namespace rt
