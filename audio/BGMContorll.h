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
        // The audio source of the BGMContorll first activated last.
        rt::Ref<rt::AudioSource> BGMmusic;
        // Whether the music should sound; not stored. The first BGMContorll activated in a
        // world takes it from the stored mute setting.
        bool Isplay = true;
        // Isplay has been taken from the store in this world.
        bool isplay_taken_ = false;
    };
    static Statics& statics(rt::World& world);
    static rt::Ref<rt::AudioSource>& BGMmusic(rt::World& world) { return statics(world).BGMmusic; }
    static bool& Isplay(rt::World& world) { return statics(world).Isplay; }

    void on_first_activation() override;

    // Each throws the runtime's error, changing nothing, while there is no music source.
    static void SwithBGM(rt::World& world);
    static void PlayMusic(rt::World& world);
    static void BGMplay(rt::World& world);
    static void BGMstop(rt::World& world);
    static void BGMStop(rt::World& world);

    // The music source; the runtime's error when no BGMContorll was activated or its node is gone.
    static rt::AudioSource& music(rt::World& world);
    static constexpr const char* kNoMusic =
        "no music source: no BGMContorll has been activated, or its node is gone";

    static void describe(rt::ClassInfo<BGMContorll>& c);
};

}  // namespace game
