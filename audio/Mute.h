#pragma once
// The plain sound toggle: its own image shows whether sound is on, a click switches it and the
// stored mute setting.

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "platform/components/audio_source.h"

namespace rt {
class Texture;
}

namespace game {

struct MuteView;

class Mute : public rt::Behaviour {
public:
    rt::Ref<rt::AudioSource> music;  // its mute flag is the state shown
    rt::Texture* on = nullptr;
    rt::Texture* off = nullptr;

    void on_first_activation() override;
    void Onmute();

    static void describe(rt::ClassInfo<Mute>& c);

private:
    MuteView view() const;
};

}  // namespace game
