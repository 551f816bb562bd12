/*
 * Gathers wanted states for nodes and buttons in two lists and compares them with the real states
 * only in apply.
 */
#include "inventory/node_switches.h"

#include <algorithm>

#include "platform/components/button.h"
#include "platform/node.h"

namespace game {

namespace {

template <class T>
void note(std::vector<std::pair<T*, bool>>& list, T& item, bool state) {
    // Overwriting in place keeps the position of the first request: A off, B on, A on ends as A
    // on, B on, in that order.
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == &item; });
    if (it == list.end())
        list.emplace_back(&item, state);
    else
        it->second = state;
}

}  // namespace

void NodeSwitches::set_active(rt::Node& node, bool active) {
    note(active_, node, active);
}

void NodeSwitches::set_enabled(rt::Button& button, bool enabled) {
    note(enabled_, button, enabled);
}

void NodeSwitches::apply(const std::function<void(rt::Node&)>& switched_on) {
    // Nodes are only destroyed at the end of the frame, so the pointers are still good.
    for (auto [node, active] : active_) {
        if (node->active_self() == active) continue;
        node->set_active(active);
        // The callback runs in the middle of the pass: later nodes and all the buttons still have
        // their old state.
        if (active && switched_on) switched_on(*node);
    }
    for (auto [button, enabled] : enabled_)
        if (button->is_enabled() != enabled) button->set_enabled(enabled);
    active_.clear();
    enabled_.clear();
}

}  // namespace game
