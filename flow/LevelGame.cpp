/*
 * Takes a completed level from its congratulation clip to the transition out. Onlevel starts Gb,
 * which raises the sound manager's loading cover, asks for an interstitial and shows the cover's
 * back button last. The video signal, polled in on_frame, and a press of that button both end in
 * leave, which goes out through start_scene. The cover and its button belong to Volume and not to
 * this object, so the hook on the button has to come off when this object goes.
 */
#include "flow/LevelGame.h"

#include <string>

#include "ads/admobdemo.h"
#include "audio/Volume.h"
#include "audio/behaviour_tools.h"
#include "audio/cue_checks.h"
#include "flow/Scense.h"
#include "persistence/levels_done.h"
#include "platform/components/button.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace game {

namespace {

// A missing clip is only a warning, because play_clip logs it and the completion goes on. Without
// the cover and its back button Gb stops before it asks for the ad, so that is an error.
void lint_completion(const LevelGame& l, rt::LintContext& ctx) {
    ctx.need(l.start_scene, "start_scene", "the completed level is left through it");
    ctx.check_clip(l.Congratulations.get(), "js", "Congratulations", rt::Severity::warning);
    ctx.check_clip(l.anim.get(), "gd_s", "anim", rt::Severity::warning);
    const Volume* manager = live_sound_manager(ctx);
    if (!manager || !manager->loading || !manager->load_back)
        ctx.error("",
                  "the completion shows the sound manager's loading cover and its back "
                  "button, and no Volume of the first scene or of this one has both");
}

}  // namespace

void LevelGame::describe(rt::ClassInfo<LevelGame>& c) {
    c.field("anim", &LevelGame::anim)
        .field("Congratulations", &LevelGame::Congratulations)
        .field("start_scene", &LevelGame::start_scene)
        .field("Music", &LevelGame::Music)
        .lint(lint_completion)
        .handler("Onlevel", &LevelGame::Onlevel)
        .ends_level()
        .handler("OnGameover", &LevelGame::OnGameover)
        .handler("OnBacks", &LevelGame::OnBacks);
}

// An unset player and a player without the clip end alike, in the log line, so callers need no
// check of their own.
void play_clip(const rt::Behaviour& b, const char* step, const rt::Ref<rt::AnimationPlayer>& player,
               const char* clip) {
    if (player && player->find(clip)) return player->play(clip);
    report(b, step, std::string("no clip \"") + clip + "\" to play");
}

namespace {

// The cover's back button, or null.
rt::Button* back_button(rt::World& world) {
    Volume* volume = Volume::volume(world).get();
    rt::Node* back = volume ? volume->load_back.get() : nullptr;
    return back ? back->get_component<rt::Button>() : nullptr;
}

}  // namespace

// finish_level runs before the waits in Gb begin, so a player who leaves during them has still
// finished the level.
void LevelGame::Onlevel() {
    finish_level(world_ref());
    start_sequence(Gb(), "Gb");
    play_clip(*this, "Onlevel", Congratulations, "js");
}

// Counted from Onlevel, the cover comes up after 4 s, the ad is asked for after 5 s and the back
// button shows after 8 s.
rt::Sequence LevelGame::Gb() {
    co_await rt::wait_seconds(4);
    rt::World& world = world_ref();
    rt::Button* back = back_button(world);
    if (!back || !Volume::volume(world)->loading) {
        report(*this, "Gb", "the sound manager has no loading cover with a back button");
        co_return;
    }
    admobdemo* ads = admobdemo::instance(world).get();
    if (ads) ads->Video_m = true;
    Volume::volume(world)->loading->set_active(true);
    // Stays true for the 4 s in which the cover has no visible way out; on_destroy reads it to
    // tell whether it must show the button itself.
    cover_raised_ = true;
    // Hook it once, however often the completion starts, so one press leaves once.
    if (back->on_click().count(this, &LevelGame::OnGameover) == 0)
        back->on_click().append(this, &LevelGame::OnGameover, "LevelGame.OnGameover");
    co_await rt::wait_seconds(1);
    show_interstitial(*this, "Gb");
    co_await rt::wait_seconds(3);
    Volume::volume(world_ref())->load_back->set_active(true);
    cover_raised_ = false;
}

void LevelGame::on_frame() {
    // Taking the signal clears it first, so a step that fails does not come back every frame.
    if (take_video_signal(world_ref())) leave("on_frame");
}

void LevelGame::OnGameover() {
    // The interstitial asked for here must not complete a later level by itself.
    if (admobdemo* ads = admobdemo::instance(world_ref()).get()) {
        ads->Video_m = false;
        ads->Video = false;
    }
    leave("OnGameover");
}

void LevelGame::OnBacks() {
    start_scene->Onback();
}

// The hook comes off first, so another press of the cover's button cannot raise the level again:
// from 3, one exit gives 4 and a second press adds nothing.
void LevelGame::leave(const char* step) {
    unhook_back();
    if (!start_scene) return report(*this, step, "no start_scene to leave by");
    start_scene->Onback();
    Volume::volume(world_ref())->level += 1;
    play_clip(*this, step, anim, "gd_s");
}

void LevelGame::unhook_back() {
    if (rt::Button* back = back_button(world_ref()))
        back->on_click().remove(this, &LevelGame::OnGameover);
}

void LevelGame::on_destroy() {
    unhook_back();
    // Gone while its cover is up and before the back button showed (left by OnBacks): show the
    // button, so the cover keeps a way out.
    Volume* volume = Volume::volume(world_ref()).get();
    if (cover_raised_ && volume && volume->loading && volume->loading->active_self() &&
        volume->load_back)
        volume->load_back->set_active(true);
}

}  // namespace game
