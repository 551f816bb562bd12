/*
 * Shows the stored mute setting on activation and switches it in Onmute, each time through a
 * freshly built view, so a missing part throws before anything changes.
 */
#include "audio/Mute.h"

#include "audio/BGMContorll.h"
#include "audio/mute_switch.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace game {

void Mute::describe(rt::ClassInfo<Mute>& c) {
    c.field("music", &Mute::music)
        .field("on", &Mute::on)
        .field("off", &Mute::off)
        .handler("Onmute", &Mute::Onmute)
        .lint([](const Mute& m, rt::LintContext& ctx) {
            lint_mute_view(ctx, m.music, &ctx.node(), "", m.on, m.off);
        });
}

MuteView Mute::view() const {
    return mute_view(world_ref(), music, node()->get_component<rt::Image>(), "its node", on, off);
}

void Mute::on_first_activation() {
    show_stored_mute(prefs(), view());
}

void Mute::Onmute() {
    // switch_mute returns true when sound came back, the same sense as Isplay, so later PlayMusic
    // calls agree with this toggle.
    BGMContorll::Isplay(world_ref()) = switch_mute(world_ref(), view());
}

}  // namespace game
