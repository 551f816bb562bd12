#pragma once
// The background music: one audio source that any behaviour can play, stop or silence through
// the static operations, and whether it should sound. Both are kept per world.

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components/audio_source.h"

namespace rt {
class World;
}

namespace game {

class BGMContorll : public rt::Behaviour {
public:
    // What the class keeps for one world.
    struct Statics {
        // The music source: set by the last BGMContorll to activate.
        rt::Ref<rt::AudioSource> BGMmusic;
        // Whether the music should sound. Never saved: the first BGMContorll to activate in a
        // world reads it from the saved mute setting.
        bool Isplay = true;
        // Set once Isplay was read from the store, so a later BGMContorll keeps what it holds.
        bool isplay_taken_ = false;
    };
    static Statics& statics(rt::World& world);
    static rt::Ref<rt::AudioSource>& BGMmusic(rt::World& world) { return statics(world).BGMmusic; }
    static bool& Isplay(rt::World& world) { return statics(world).Isplay; }

    void on_first_activation() override;

    // Each throws the runtime's error and changes nothing while there is no music source.
    static void SwithBGM(rt::World& world);
    static void PlayMusic(rt::World& world);
    static void BGMplay(rt::World& world);
    static void BGMstop(rt::World& world);
    static void BGMStop(rt::World& world);

    // Throws the runtime's error when no BGMContorll has activated or its node is gone.
    static rt::AudioSource& music(rt::World& world);
    static constexpr const char* kNoMusic =
        "no music source: no BGMContorll has been activated, or its node is gone";

    static void describe(rt::ClassInfo<BGMContorll>& c);
};

}  // namespace game
