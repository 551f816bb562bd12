#include "ads/NetworkErrorWindow.h"

#include "platform/node.h"
#include "platform/registry.h"

namespace game {

void NetworkErrorWindow::describe(rt::ClassInfo<NetworkErrorWindow>& c) {
    c.field("signal", &NetworkErrorWindow::signal);
}

void NetworkErrorWindow::on_activate() {
    // Emptied first, so that a second activation does not list the children twice.
    signal.clear();
    for (const auto& child : node()->children()) signal.emplace_back(child.get());
    for (const auto& light : signal) light->set_active(false);
    running_ = start_sequence(UpdateSignal(), "UpdateSignal");
}

void NetworkErrorWindow::on_deactivate() {
    stop_sequence(running_);
}

rt::Sequence NetworkErrorWindow::UpdateSignal() {
    // Loops until the node goes inactive, which stops the sequence.
    for (;;) {
        // Real time, so the indicator runs whatever the game's time scale is.
        co_await rt::wait_real_seconds(0.5);
        bool all_lit = !signal.empty();
        for (const auto& light : signal) {
            rt::Node* n = light.get();
            if (n && !n->active_self()) {
                n->set_active(true);
                all_lit = false;
                break;
            }
        }
        if (all_lit)
            for (const auto& light : signal)
                if (rt::Node* n = light.get()) n->set_active(false);
    }
}

}  // namespace game
