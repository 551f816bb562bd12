/*
 * Adds the audio behaviours to the caller's registry, each under a string equal to its class name.
 * Renaming a class need not change its string, which must stay while data still uses it.
 */
#include "audio/register_audio.h"

#include "audio/BGMContorll.h"
#include "audio/Mute.h"
#include "audio/PlayTOPMusic.h"
#include "audio/Volume.h"
#include "audio/se_button.h"
#include "audio/se_door.h"
#include "audio/setting.h"
#include "platform/registry.h"

namespace game {

void register_audio(rt::Registry& registry) {
    registry.add<Volume>("Volume");
    registry.add<se_button>("se_button");
    registry.add<se_back>("se_back");
    registry.add<se_door>("se_door");
    registry.add<BGMContorll>("BGMContorll");
    registry.add<Mute>("Mute");
    registry.add<setting>("setting");
    registry.add<PlayTOPMusic>("PlayTOPMusic");
}

}  // namespace game
