/*
 * Decides whether a button can be clicked and, if so, runs its click list under a label made from
 * the node's path.
 */
#include "platform/components/button.h"

#include "platform/node.h"
#include "platform/registry.h"

namespace rt {

bool Button::is_clickable() const {
    // node() is tested before it is followed; click relies on this, as it uses node() with no test
    // of its own.
    return enabled_ && !is_destroy_pending() && node() && !node()->destroy_pending_in_hierarchy() &&
           node()->active_in_hierarchy();
}

bool Button::click() {
    if (!is_clickable()) return false;
    run_callbacks(on_click_, node()->path() + ": Button.onClick");
    return true;
}

void Button::describe(ClassInfo<Button>& c) {
    c.property(
         "enabled", [](const Button& b) { return b.is_enabled(); },
         [](Button& b, bool v) { b.set_enabled(v); })
        .member("onClick", [](Button& b) -> CallbackList& { return b.on_click(); })
        .handler("SetEnabled", &Button::set_enabled);
}

}  // namespace rt
