/*
 * Keeps one shared audio source and the flag Isplay in statics, so other behaviours can control
 * the music without holding an instance. Each first activation makes its own node's source the
 * current one, and the operations reach it through music(). SwithBGM changes the flag alone;
 * PlayMusic is what carries it to the source's mute.
 */
#include "audio/BGMContorll.h"

#include "audio/volume_keys.h"
#include "platform/components/audio_source.h"
#include "platform/error.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/storage/pref_store.h"

namespace game {

rt::Ref<rt::AudioSource> BGMContorll::BGMmusic;
bool BGMContorll::Isplay = true;
bool BGMContorll::isplay_taken_ = false;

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
    BGMmusic = &node()->component<rt::AudioSource>();
    // With sound switched off before the app last ended, the music starts silent.
    if (!isplay_taken_) Isplay = prefs().get_int(keys::mute) == 0;
    // Later activations skip the store and keep whatever the toggles have set since.
    isplay_taken_ = true;
}

rt::AudioSource& BGMContorll::music() {
    if (rt::AudioSource* source = BGMmusic.get()) return *source;
    throw rt::Error(kNoMusic);
}

void BGMContorll::SwithBGM() {
    // Called for its throw alone: without a source the flag stays unflipped.
    music();
    Isplay = !Isplay;
}

void BGMContorll::PlayMusic() {
    music().set_mute(!Isplay);
}

void BGMContorll::BGMplay() {
    music().play();
}

void BGMContorll::BGMstop() {
    // Isplay is left alone, so a later PlayMusic can unmute the source.
    music().set_mute(true);
}

void BGMContorll::BGMStop() {
    music().stop();
}

}  // namespace game
