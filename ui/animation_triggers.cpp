/*
 * Starts clips with fixed names on animation players, from a button handler or when a node becomes
 * active. Player and clip are checked before anything plays, so a bad configuration ends in an
 * error line. The timed path is a sequence that shows a node, plays the clip, waits and hides the
 * node again.
 */
#include "ui/animation_triggers.h"

#include "platform/components/animation_player.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "ui/ui_support.h"

namespace game {

void PlayAnimition::describe(rt::ClassInfo<PlayAnimition>& c) {
    c.field("myanimator", &PlayAnimition::myanimator)
        .handler("OnbuttonClick", &PlayAnimition::OnbuttonClick)
        .lint([](const PlayAnimition& p, rt::LintContext& ctx) {
            if (ctx.calls("OnbuttonClick").empty()) return;
            // The own player comes before the configured one, the same choice on_first_activation
            // makes, so the lint checks the player that will be used.
            const auto* own = ctx.node().get_component<rt::AnimationPlayer>();
            ctx.check_clip(own ? own : p.myanimator.get(), "endstart", "myanimator",
                           rt::Severity::error);
        });
}

void PlayAnimition::on_first_activation() {
    // Without a player of its own the configured one stays.
    if (auto* own = node()->get_component<rt::AnimationPlayer>()) myanimator = own;
}

// The result of play_clip is dropped because a failure has already been reported there.
void PlayAnimition::OnbuttonClick() {
    play_clip(*this, myanimator.get(), "endstart", "myanimator");
}

void playChangeTran::describe(rt::ClassInfo<playChangeTran>& c) {
    c.field("anim", &playChangeTran::anim)
        .field("obj", &playChangeTran::obj)
        .handler("playchangetran", &playChangeTran::playchangetran)
        .lint([](const playChangeTran& p, rt::LintContext& ctx) {
            // It plays each time its node becomes active.
            ctx.check_clip(p.anim.get(), "changeTransparency", "anim", rt::Severity::error);
            ctx.need(p.obj, "obj", "it is shown while the clip plays");
        });
}

void playChangeTran::on_activate() {
    playchangetran();
}

void playChangeTran::playchangetran() {
    start_sequence(waitanimtion(), "waitanimtion");
}

rt::Sequence playChangeTran::waitanimtion() {
    static const std::string clip = "changeTransparency";
    // Checked before obj is shown: a bad configuration changes nothing.
    if (!has_clip(*this, anim.get(), clip, "anim")) co_return;
    if (!obj) {
        report_error(*this, "obj is not set");
        co_return;
    }
    obj->set_active(true);
    anim->play(clip);
    // The wait is a fixed time from the start of the clip and does not follow the clip's length.
    co_await rt::wait_seconds(5.5);
    // The node may have gone during the wait, so the test made before it no longer holds.
    if (obj) obj->set_active(false);
}

void Playanmi::describe(rt::ClassInfo<Playanmi>& c) {
    c.field("game", &Playanmi::game).handler("onbtn", &Playanmi::onbtn);
}

}  // namespace game
