#include "platform/level_archive.h"

#include "platform/world.h"

namespace rt {

namespace {

struct LiveLevelArchive {
    Ref<LevelArchive> live;
};

}  // namespace

Ref<LevelArchive>& LevelArchive::live(World& world) {
    return world.slot<LiveLevelArchive>().live;
}

}  // namespace rt
