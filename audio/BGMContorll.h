#pragma once
// The background music: one audio source that any behaviour can play, stop or silence through
// the static operations, and whether it should sound.

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components/audio_source.h"

namespace game {

class BGMContorll : public rt::Behaviour {
public:
    // The audio source of the BGMContorll first activated last.
    static rt::Ref<rt::AudioSource> BGMmusic;
    // Whether the music should sound; not stored. The first BGMContorll activated in a run of the
    // app takes it from the stored mute setting.
    static bool Isplay;

    void on_first_activation() override;

    // Each throws the runtime's error, changing nothing, while there is no music source.
    static void SwithBGM();
    static void PlayMusic();
    static void BGMplay();
    static void BGMstop();
    static void BGMStop();

    // The music source; the runtime's error when no BGMContorll was activated or its node is gone.
    static rt::AudioSource& music();
    static constexpr const char* kNoMusic =
        "no music source: no BGMContorll has been activated, or its node is gone";

    static void describe(rt::ClassInfo<BGMContorll>& c);

private:
    // Isplay has been taken from the store in this run.
    static bool isplay_taken_;
};

}  // namespace game
