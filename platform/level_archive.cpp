/*
 * Gives each world its own archive reference, held in a slot of that world.
 */
#include "platform/level_archive.h"

#include "platform/world.h"

namespace rt {

Ref<LevelArchive>& LevelArchive::live(World& world) {
    return world.slot<Live<LevelArchive>>().ref;
}

}  // namespace rt
