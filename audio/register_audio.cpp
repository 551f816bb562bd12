#include "audio/register_audio.h"

#include "audio/Volume.h"
#include "audio/se_button.h"
#include "audio/se_door.h"
#include "platform/registry.h"

namespace game {

void register_audio(rt::Registry& registry) {
    registry.add<Volume>("Volume");
    registry.add<se_button>("se_button");
    registry.add<se_back>("se_back");
    registry.add<se_door>("se_door");
}

}  // namespace game
