#include "audio/register_audio.h"

#include "audio/Volume.h"
#include "audio/se_button.h"
#include "audio/se_door.h"
#include "platform/registry.h"

namespace game {

void register_audio(rt::Registry& registry) {
    // The sound manager exists before anything else of its scene is created.
    registry.add<Volume>("Volume").order = -1000;
    registry.add<se_button>("se_button");
    registry.add<se_back>("se_back");
    registry.add<se_door>("se_door");
}

}  // namespace game
