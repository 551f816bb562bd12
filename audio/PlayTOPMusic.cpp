/*
 * Moves the sound between the music and the cues on clicks, through BGMContorll's statics and the
 * sound manager.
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
    rt::World& world = world_ref();
    // Must precede stop_cues: if cue 22 cannot play, the throw leaves the current cues sounding.
    need_cue(world, 22);
    stop_cues(world);
    play_cue(world, 22);
}

void PlayTOPMusic::Onback() {
    rt::World& world = world_ref();
    // The result is dropped; the call is here to throw before stop_cues has cut anything.
    BGMContorll::music(world);
    stop_cues(world);
    BGMContorll::PlayMusic(world);
}

void PlayTOPMusic::OnStart() {
    rt::World& world = world_ref();
    BGMContorll::music(world);
    stop_cues(world);
    BGMContorll::BGMstop(world);
}

void PlayTOPMusic::OnEnd() {
    BGMContorll::BGMStop(world_ref());
}

}  // namespace game
