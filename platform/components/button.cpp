#include "platform/components/button.h"

#include "platform/node.h"
#include "platform/world.h"

namespace rt {

bool Button::is_clickable() const {
    return enabled_ && !is_destroy_pending() && node() && !node()->destroy_pending_in_hierarchy() &&
           node()->active_in_hierarchy();
}

bool Button::click() {
    if (!is_clickable()) return false;
    World* w = world();
    if (w)
        on_click_.invoke(w->log(), node()->path() + ": Button.onClick");
    else
        on_click_.invoke();
    return true;
}

}  // namespace rt
