#pragma once

#include "platform/callback_list.h"
#include "platform/class_info.h"
#include "platform/components/runtime_component.h"

namespace rt {

// What a player taps: a click runs the click list while the button is clickable.
class Button final : public RuntimeComponent<Button, "Button"> {
public:
    bool is_enabled() const { return enabled_; }
    void set_enabled(bool enabled) {
        if (enabled == enabled_) return;
        enabled_ = enabled;
        note_state_change();
    }
    CallbackList& on_click() { return on_click_; }
    const CallbackList& on_click() const { return on_click_; }

    // Enabled, on a node active in hierarchy, not being destroyed.
    bool is_clickable() const;
    // A player's click: runs the click list when clickable; false when it was ignored.
    bool click();

    static void describe(ClassInfo<Button>& c);

private:
    bool enabled_ = true;
    CallbackList on_click_;
};

}  // namespace rt
