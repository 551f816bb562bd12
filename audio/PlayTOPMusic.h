#pragma once
// Click handlers that switch between the music and sound cue 22.

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace game {

class PlayTOPMusic : public rt::Behaviour {
public:
    // Cuts the cues, plays cue 22.
    void OnSettingButtonClick();
    // Cuts the cues, lets the music sound as Isplay says.
    void Onback();
    // Cuts the cues, silences the music.
    void OnStart();
    void OnEnd();

    static void describe(rt::ClassInfo<PlayTOPMusic>& c);
};

}  // namespace game
