/*
 * Moves between music and cues by cutting the cues first, then muting or unmuting the shared music
 * source.
 */
#include "audio/PlayTOPMusic.h"

#include "audio/BGMContorll.h"
#include "audio/Volume.h"
#include "platform/registry.h"

namespace game {

void PlayTOPMusic::describe(rt::ClassInfo<PlayTOPMusic>& c) {
    c.handler("OnSettingButtonClick", &PlayTOPMusic::OnSettingButtonClick)
        .handler("Onback", &PlayTOPMusic::Onback)
        .handler("OnStart", &PlayTOPMusic::OnStart)
        .handler("OnEnd", &PlayTOPMusic::OnEnd);
}

void PlayTOPMusic::OnSettingButtonClick() {
    // Checked before the cut, so a cue that cannot play leaves the current ones sounding.
    need_cue(22);
    stop_cues();
    play_cue(22);
}

void PlayTOPMusic::Onback() {
    // Throws without a music source, before any cue is cut.
    BGMContorll::music();
    stop_cues();
    BGMContorll::PlayMusic();
}

void PlayTOPMusic::OnStart() {
    BGMContorll::music();
    stop_cues();
    BGMContorll::BGMstop();
}

void PlayTOPMusic::OnEnd() {
    BGMContorll::BGMStop();
}

}  // namespace game
