#include "flow/animt.h"

#include "ads/admobdemo.h"
#include "audio/Volume.h"
#include "audio/behaviour_tools.h"
#include "flow/LevelGame.h"
#include "persistence/levels_done.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/world.h"

namespace game {

void animt::describe(rt::ClassInfo<animt>& c) {
    c.field("Congratulations", &animt::Congratulations)
        .field("Confetti", &animt::Confetti)
        .handler("OnAnim", &animt::OnAnim)
        .ends_level()
        .handler("OnBack", &animt::OnBack)
        .handler("Onea", &animt::Onea)
        .lint([](const animt& a, rt::LintContext& ctx) {
            ctx.need(a.Congratulations, "Congratulations", "the celebration shows it");
            ctx.need(a.Confetti, "Confetti", "the celebration shows it");
            ctx.check_clip(ctx.node().get_component<rt::AnimationPlayer>(), "js", "",
                           rt::Severity::warning);
            if (!ctx.calls("OnBack").empty() && ctx.game().build_index("start") < 0)
                ctx.error("", "OnBack loads the title scene \"start\", which is not in game.json");
        });
}

void animt::OnAnim() {
    // Hold the save until the card shows: a kill before then must find the level as it was
    // before this tap, since the card comes from the ad's signal and no restart sends it again.
    hold_save();
    finish_level(world_ref());
    Confetti->set_active(true);
    start_sequence(back(), "back");
    play_cue(world_ref(), 11);
}

rt::Sequence animt::back() {
    co_await rt::wait_seconds(3);
    if (admobdemo* ads = admobdemo::instance(world_ref()).get()) {
        ads->RemoveBanner();
        ads->Video_m = true;
    }
    show_interstitial(*this, "back");
}

void animt::on_frame() {
    // Taking the signal clears it first, so a step that fails does not come back every frame.
    if (!take_video_signal(world_ref())) return;
    if (!Confetti || !Congratulations)
        return report(*this, "on_frame", "Confetti and Congratulations must both be set");
    Confetti->set_active(false);
    play_clip(*this, "on_frame", node()->get_component<rt::AnimationPlayer>(), "js");
    start_sequence(Anim(), "Anim");
}

rt::Sequence animt::Anim() {
    co_await rt::wait_seconds(2);
    Congratulations->set_active(true);
    release_save();
}

void animt::OnBack() {
    rt::SceneManager* scenes = world_ref().scenes();
    if (!scenes) return report(*this, "OnBack", "no scene manager; the player stays");
    scenes->load("start");
}

void animt::Onea() {}

}  // namespace game
