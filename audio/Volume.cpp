/*
 * Plays numbered sound cues through one manager per world. on_create claims the world's slot, and
 * the free functions at the end reach the manager through it, so on_create has to run before the
 * first cue; the low order in describe serves that. A cue number is an index into oun, and the
 * cues share the source sound, so stop_cues cuts them together. The lint code checks the clips,
 * the source and that the player can leave the loading cover.
 */
#include "audio/Volume.h"

#include "audio/behaviour_tools.h"
#include "audio/cue_checks.h"
#include "platform/components/button.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace game {

namespace {

// True when a click on the cover's back button hides the cover (or a node above it).
bool closes_cover(const rt::LintContext& ctx, const rt::Node& back, const rt::Node& cover) {
    // One matching call is enough. SetActive counts only with the argument false and a target that
    // is the cover or an ancestor of it, since hiding a parent hides the cover too.
    for (const rt::BoundCall* call : ctx.calls_from(back)) {
        if (call->cls == "Volume" && call->handler == "CloseAdmob") return true;
        auto* target = dynamic_cast<const rt::Node*>(call->target);
        if (call->cls == "Node" && call->handler == "SetActive" && call->arg &&
            *call->arg == false && target && (target == &cover || target->is_ancestor_of(&cover)))
            return true;
    }
    return false;
}

void lint_sound_manager(const Volume& v, rt::LintContext& ctx) {
    ctx.check_kept_root();
    // Cue numbers start at 0, so playing cue 45 takes 46 clips; a list of 45 ends at cue 44 and is
    // reported.
    if (v.oun.size() < static_cast<std::size_t>(kCueCount))
        ctx.error("oun", "holds " + std::to_string(v.oun.size()) +
                             " clips; the game plays cues up to 45, so it needs at least 46");
    ctx.check_indices("OnSound", {{"oun", v.oun.size()}});
    ctx.need(v.sound, "sound", "every cue plays through it");
    // The order of these tests matters: load_back must be set and carry a Button before its click
    // list is worth reading, and both nodes are dereferenced in the last test and the message.
    if (v.load_back &&
        ctx.need_on<rt::Button>(v.load_back.get(), "load_back",
                                "it is the loading cover's back button") &&
        v.loading && !closes_cover(ctx, *v.load_back, *v.loading))
        ctx.error("load_back", "the click list of " + v.load_back->path() +
                                   " does not hide the loading cover " + v.loading->path() +
                                   " (Node.SetActive false on it, or Volume.CloseAdmob): the "
                                   "player is left behind the cover");
}

}  // namespace

void Volume::describe(rt::ClassInfo<Volume>& c) {
    // The sound manager exists before anything else of its scene is created.
    c.order(-1000)
        .field("level", &Volume::level)
        .field("i", &Volume::i)
        .field("sound", &Volume::sound)
        .field("oun", &Volume::oun)
        .field("time", &Volume::time)
        .field("More", &Volume::More)
        .field("loading", &Volume::loading)
        .field("NetworkError", &Volume::NetworkError)
        .field("load_back", &Volume::load_back)
        .field("FocusStatus", &Volume::FocusStatus)
        .field("Image", &Volume::Image)
        .handler("OnSound", &Volume::OnSound)
        .handler("OnDelay", &Volume::OnDelay)
        .handler("CloseAdmob", &Volume::CloseAdmob)
        .lint(lint_sound_manager);
}

rt::Ref<Volume>& Volume::volume(rt::World& world) {
    return world.slot<rt::Live<Volume>>().ref;
}

void Volume::on_create() {
    // The result can be ignored, as nothing follows: a later copy has had its node destroyed by
    // then.
    claim_instance(volume(world_ref()), *this);
}

void Volume::OnSound(int a) {
    sound->play_one_shot(rt::at(oun, a));
}

void Volume::OnDelay() {
    start_sequence(sound_delay(), "sound_delay");
}

rt::Sequence Volume::sound_delay() {
    co_await rt::wait_seconds(0.6);
    play_cue(world_ref(), 5);
}

void play_cue(rt::World& world, int n) {
    Volume::volume(world)->OnSound(n);
}

void stop_cues(rt::World& world) {
    Volume::volume(world)->sound->stop();
}

rt::AudioSource& cue_source(rt::World& world) {
    return *Volume::volume(world)->sound;
}

void need_cue(rt::World& world, int n) {
    // Checks the manager and its source, and drops the result. The next line checks the index:
    // with 46 clips, 45 passes and 46 throws.
    cue_source(world);
    rt::at(Volume::volume(world)->oun, n);
}

void show_cover_back(rt::World& world) {
    Volume* volume = Volume::volume(world).get();
    // A missing manager, cover or button is no error here, unlike in the functions above, so a
    // behaviour that is going away can call this without checking first.
    if (volume && volume->loading && volume->loading->active_self() && volume->load_back)
        volume->load_back->set_active(true);
}

}  // namespace game
