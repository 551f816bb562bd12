#include "platform/component.h"

#include <cstdio>

#include "platform/callback_list.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/services.h"

namespace rt {

World* Component::world() const {
    return node_ ? node_->world() : nullptr;
}

Services* Component::services() const {
    return node_ ? node_->services() : nullptr;
}

void Component::note_view_change() const {
    if (Services* s = services()) s->note_view_change(*this);
}

void Component::note_state_change() const {
    if (Services* s = services()) {
        s->note_saved_field_changed(*node_);
        // What a component saves is what it shows too (a texture); a button's flag is noted and
        // passed over.
        s->note_view_change(*this);
    }
}

void Component::run_callbacks(const CallbackList& list, const std::string& where) {
    if (Services* s = services()) {
        list.invoke_from(*this, failing_, *s->log, where, &s->observers);
        return;
    }
    Log detached;
    detached.set_echo(stderr);
    list.invoke(detached, where);
}

}  // namespace rt
