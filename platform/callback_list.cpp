#include "platform/callback_list.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/node.h"

namespace rt {

namespace {

bool target_gone(const CallbackList::Entry& e) {
    if (!e.target) return false;
    Object* o = e.target->object;
    if (!o || o->is_destroy_pending()) return true;
    // A target inside a subtree waiting for destroy is gone as well.
    if (auto* c = dynamic_cast<Component*>(o))
        return c->node() && c->node()->destroy_pending_in_hierarchy();
    if (auto* n = dynamic_cast<Node*>(o)) return n->destroy_pending_in_hierarchy();
    return false;
}

}  // namespace

void CallbackList::add_wired(Object* target, std::string label, std::function<void()> call) {
    wired_.push_back(
        {target ? target->anchor() : nullptr, {}, std::move(call), std::move(label), false});
}

void CallbackList::append_call(Object* target, std::function<void()> call, std::string label) {
    appended_.push_back(
        {target ? target->anchor() : nullptr, {}, std::move(call), std::move(label), false});
}

void CallbackList::push(Object* target, HandlerKey key, std::function<void()> call,
                        std::string label) {
    appended_.push_back(
        {target ? target->anchor() : nullptr, key, std::move(call), std::move(label), true});
}

void CallbackList::erase(Object* target, const HandlerKey& key) {
    std::erase_if(appended_, [&](const Entry& e) {
        Object* o = e.target ? e.target->object : nullptr;
        return e.removable && e.key == key && o == target;
    });
}

int CallbackList::count_key(Object* target, const HandlerKey& key) const {
    return static_cast<int>(std::count_if(appended_.begin(), appended_.end(), [&](const Entry& e) {
        Object* o = e.target ? e.target->object : nullptr;
        return e.removable && e.key == key && o == target;
    }));
}

void CallbackList::invoke(Log& log, const std::string& where) const {
    // The list as it stood when the click began: entries added or removed meanwhile wait for
    // the next invoke.
    std::vector<Entry> snapshot;
    snapshot.reserve(size());
    snapshot.insert(snapshot.end(), wired_.begin(), wired_.end());
    snapshot.insert(snapshot.end(), appended_.begin(), appended_.end());
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        const Entry& e = snapshot[i];
        if (target_gone(e)) continue;
        try {
            e.call();
        } catch (const std::exception& ex) {
            log.error(where + "[" + std::to_string(i) + "]" +
                      (e.label.empty() ? "" : " " + e.label) + ": " + ex.what());
        }
    }
}

}  // namespace rt
