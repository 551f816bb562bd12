#pragma once

#include "platform/callback_list.h"
#include "platform/component.h"

namespace rt {

class Button final : public Component {
public:
    static std::string static_type_name() { return "Button"; }
    std::string type_name() const override { return static_type_name(); }
    static const void* tag() {
        static const char t = 0;
        return &t;
    }
    const void* class_tag() const override { return tag(); }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Button>(*this); }

    bool is_enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }
    CallbackList& on_click() { return on_click_; }
    const CallbackList& on_click() const { return on_click_; }

    // Enabled, on a node active in hierarchy, not being destroyed.
    bool is_clickable() const;
    // A player's click: runs the click list when clickable; false when it was ignored.
    bool click();

private:
    bool enabled_ = true;
    CallbackList on_click_;
};

}  // namespace rt
