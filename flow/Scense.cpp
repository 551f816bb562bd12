/*
 * Loads the target scene ahead of time and switches to it when a press releases it. The first
 * activation begins the load, and hold_target is the one place that creates and checks it, for the
 * early load and for a press alike. OnPlay and Onback take the same path through leave and differ
 * only in the names they pass for the log and the sequence. The load is shared, so the sequence
 * that releases it keeps it alive by itself.
 */
#include "flow/Scense.h"

#include "audio/Volume.h"
#include "audio/behaviour_tools.h"
#include "audio/cue_checks.h"
#include "platform/lint/lint_context.h"
#include "platform/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/world.h"

namespace game {

namespace {

constexpr const char* kClip = "gd_s";

}  // namespace

namespace {

// An unknown name and a scene that does not load are told apart, and only the first that applies
// is reported. The sound manager is asked for only when something calls OnLevel.
void lint_transition(const Scense& s, rt::LintContext& ctx) {
    if (ctx.game().build_index(s.scene) < 0)
        ctx.error("scene", "\"" + s.scene + "\" is not a scene of game.json: the transition " +
                               "leads nowhere");
    else if (!ctx.scene_named(s.scene))
        ctx.error("scene",
                  "scenes/" + s.scene + ".json does not load: the transition leads " + "nowhere");
    // Without its clip the switch goes on.
    ctx.check_clip(s.anim.get(), kClip, "anim", rt::Severity::warning);
    if (!ctx.calls("OnLevel").empty() && !live_sound_manager(ctx))
        ctx.error("",
                  "OnLevel raises the sound manager's level mirror, and neither the first "
                  "scene nor this one holds a Volume");
}

}  // namespace

void Scense::describe(rt::ClassInfo<Scense>& c) {
    c.field("a", &Scense::a)
        .field("anim", &Scense::anim)
        .field("scene", &Scense::scene)
        .handler("OnPlay", &Scense::OnPlay)
        .handler("Onback", &Scense::Onback)
        .handler("OnLevel", &Scense::OnLevel)
        .handler("lef", &Scense::lef)
        .lint(lint_transition);
}

void Scense::on_first_activation() {
    start_sequence(loadScene(), "loadScene");
}

// No press is waiting yet, so the log line gets no ending about the player. The loop also stops on
// a failed load, which would otherwise keep it running every frame.
rt::Sequence Scense::loadScene() {
    if (!hold_target("loadScene", "")) co_return;
    while (!async->is_done() && !async->failed()) co_await rt::next_frame();
}

void Scense::OnPlay() {
    leave("OnPlay", "Anim");
}

void Scense::Onback() {
    leave("Onback", "back");
}

// Only ever raises the mirror: with a at 3, a level of 2 becomes 3 and a level of 5 stays 5.
void Scense::OnLevel() {
    Volume& volume = *Volume::volume(world_ref());
    if (volume.level < a) volume.level = a;
}

void Scense::lef(int) {}

// A load that failed stays in async and is not tried again, so each later call logs and returns
// false. An unknown name leaves async empty and is looked up anew on the next call.
bool Scense::hold_target(const char* step, const char* outcome) {
    if (!async) {
        rt::SceneManager* scenes = world_ref().scenes();
        if (!scenes || scenes->config().build_index(scene) < 0) {
            report(*this, step, "no scene named \"" + scene + "\"" + outcome);
            return false;
        }
        async = scenes->load_async(scene);
    }
    if (async->failed()) {
        report(*this, step, "scene \"" + scene + "\" does not load" + outcome);
        return false;
    }
    return true;
}

void Scense::leave(const char* handler, const char* name) {
    // Check the target first: never play a clip that then leads nowhere.
    if (!hold_target(handler, "; the player stays")) return;
    if (anim && anim->find(kClip))
        anim->play(kClip);
    else
        report(*this, handler, "no clip \"gd_s\" to play; the switch goes on without it");
    // On an inactive node (a level's exit) the sound manager times the switch, since it is
    // always there. With neither active, switch at once.
    rt::Behaviour* host =
        is_active() ? static_cast<rt::Behaviour*>(this) : Volume::volume(world_ref()).get();
    if (host && host->is_active())
        host->start_sequence(release_later(this, async), name);
    else
        async->release();
}

// Static, with all it needs passed in, because it may run on the sound manager and outlast the
// Scense that started it; reading a member after the wait could touch a destroyed object.
RT_FREE_SEQUENCE rt::Sequence Scense::release_later(rt::Ref<Scense> self,
                                                    std::shared_ptr<rt::AsyncLoad> load) {
    co_await rt::wait_seconds(1);
    // Gone with its scene: the player has left some other way, so do not switch.
    if (self) load->release();
}

}  // namespace game
