/*
 * Decides whether a button can be clicked and runs its click list, with the node's path leading
 * each error line.
 */
#include "platform/components/button.h"

#include "platform/node.h"

namespace rt {

bool Button::is_clickable() const {
    return enabled_ && !is_destroy_pending() && node() && !node()->destroy_pending_in_hierarchy() &&
           node()->active_in_hierarchy();
}

bool Button::click() {
    if (!is_clickable()) return false;
    run_callbacks(on_click_, node()->path() + ": Button.onClick");
    return true;
}

}  // namespace rt
