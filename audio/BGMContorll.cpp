/*
 * Gives each world one background music source that static operations can reach without an
 * instance: activation records the node's audio source in the world's slot, and the operations act
 * on whatever is recorded there. The wish Isplay and the source's mute flag are separate states.
 * SwithBGM flips only the first, and PlayMusic carries it over to the second.
 */
#include "audio/BGMContorll.h"

#include "audio/volume_keys.h"
#include "platform/components/audio_source.h"
#include "platform/error.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/storage/pref_store.h"
#include "platform/world.h"

namespace game {

BGMContorll::Statics& BGMContorll::statics(rt::World& world) {
    return world.slot<Statics>();
}

void BGMContorll::describe(rt::ClassInfo<BGMContorll>& c) {
    // Its source is set before the toggles and panels of its scene start the music.
    c.order(-900)
        .handler("SwithBGM", &BGMContorll::SwithBGM)
        .handler("PlayMusic", &BGMContorll::PlayMusic)
        .handler("BGMplay", &BGMContorll::BGMplay)
        .handler("BGMstop", &BGMContorll::BGMstop)
        .handler("BGMStop", &BGMContorll::BGMStop)
        .lint([](const BGMContorll&, rt::LintContext& ctx) {
            ctx.need_own<rt::AudioSource>("it is the music source");
        });
}

void BGMContorll::on_first_activation() {
    Statics& s = statics(world_ref());
    s.BGMmusic = &node()->component<rt::AudioSource>();
    // With sound switched off before the app last ended, the music starts silent.
    if (!s.isplay_taken_) s.Isplay = prefs().get_int(keys::mute) == 0;
    s.isplay_taken_ = true;
}

rt::AudioSource& BGMContorll::music(rt::World& world) {
    if (rt::AudioSource* source = BGMmusic(world).get()) return *source;
    throw rt::Error(kNoMusic);
}

void BGMContorll::SwithBGM(rt::World& world) {
    // Called only for its throw: with no source, Isplay keeps its value.
    music(world);
    Isplay(world) = !Isplay(world);
}

void BGMContorll::PlayMusic(rt::World& world) {
    // The flag is the inverse of Isplay: Isplay false gives set_mute(true). Starting playback is
    // left to BGMplay.
    music(world).set_mute(!Isplay(world));
}

void BGMContorll::BGMplay(rt::World& world) {
    music(world).play();
}

// Differs from BGMStop by the case of one letter. This one mutes and leaves Isplay alone, so a
// later PlayMusic can undo it; BGMStop stops the source.
void BGMContorll::BGMstop(rt::World& world) {
    music(world).set_mute(true);
}

void BGMContorll::BGMStop(rt::World& world) {
    music(world).stop();
}

}  // namespace game
