/*
 * Holds two behaviours that play a cue when their node's Button is clicked. Each appends its own
 * handler to that button on first activation, so the node must carry a Button. se_button plays the
 * configured cue over those already sounding, while se_back cuts them first.
 */
#include "audio/se_button.h"

#include "audio/Volume.h"
#include "audio/cue_checks.h"
#include "platform/components/button.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace game {

void se_button::describe(rt::ClassInfo<se_button>& c) {
    c.field("a", &se_button::a)
        .field("doors", &se_button::doors)
        .handler("Onse_Button", &se_button::Onse_Button)
        .handler("Ondoor", &se_button::Ondoor)
        .lint([](const se_button& b, rt::LintContext& ctx) {
            ctx.need_own<rt::Button>("it plays its cue on the button's clicks");
            // The cue number is scene data, so its range is checked against the sound manager's
            // list here.
            check_cue(ctx, "a", b.a);
            if (b.doors.size() > 1)
                ctx.warning("doors", "holds " + std::to_string(b.doors.size()) +
                                         " doors; Ondoor opens only the first");
        });
}

void se_back::describe(rt::ClassInfo<se_back>& c) {
    c.handler("Onse_Button", &se_back::Onse_Button).lint([](const se_back&, rt::LintContext& ctx) {
        ctx.need_own<rt::Button>("it plays the back cue on the button's clicks");
    });
}

void se_button::on_first_activation() {
    node()->component<rt::Button>().on_click().append(this, &se_button::Onse_Button,
                                                      "se_button.Onse_Button");
}

void se_button::Onse_Button() {
    play_cue(world_ref(), a);
}

void se_button::Ondoor() {
    // A button without doors is valid, and Ondoor then does nothing.
    if (doors.empty()) return;
    se_door& door = *doors[0];
    // Started on the door under the name se_door::OnOpen uses, so both ways of opening run the
    // same sequence on the same behaviour.
    door.start_sequence(door.sound_delay(), "sound_delay");
}

void se_back::on_first_activation() {
    node()->component<rt::Button>().on_click().append(this, &se_back::Onse_Button,
                                                      "se_back.Onse_Button");
}

void se_back::Onse_Button() {
    // The order matters: stopping after play_cue would cut the back cue itself.
    stop_cues(world_ref());
    play_cue(world_ref(), 2);
}

}  // namespace game
