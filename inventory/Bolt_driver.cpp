/*
 * Switches the node's own button by comparing two pictures each frame: the one in the inspection
 * view and the watched prop's current one. The lint rule in describe reports ahead of play the
 * missing references that on_frame would throw on.
 */
#include "inventory/Bolt_driver.h"

#include "inventory/Props_button.h"
#include "inventory/field_checks.h"
#include "inventory/prop_reading.h"
#include "platform/components/button.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace game {

void Bolt_driver::describe(rt::ClassInfo<Bolt_driver>& c) {
    c.field("props", &Bolt_driver::props)
        .field("driver1", &Bolt_driver::driver1)
        .field("driver2", &Bolt_driver::driver2)
        .lint([](const Bolt_driver& b, rt::LintContext& ctx) {
            ctx.need_own<rt::Button>("the tool's clicks are switched");
            if (ctx.need(b.props, "props", "the tool watches that prop") && !b.props->PropsXX)
                ctx.error("props", "the prop " + b.props->node()->path() +
                                       " has no PropsXX: the tool watches its inspection view");
        });
}

void Bolt_driver::on_frame() {
    need(props, "props");
    need(props->PropsXX, "props.PropsXX");
    rt::Button& button = node()->component<rt::Button>();
    rt::Texture* picture = current_picture(props.get());
    // A prop with no current picture leaves the tool off, even where null would differ from
    // driver2.
    bool enabled = props->PropsXX->texture() == driver1 && picture && picture != driver2;
    // Only a change goes further, which keeps the log to one line per switch.
    if (button.is_enabled() == enabled) return;
    button.set_enabled(enabled);
    log_debug(enabled ? "2ss" : "212");
}

}  // namespace game
