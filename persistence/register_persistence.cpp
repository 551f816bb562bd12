#include "persistence/register_persistence.h"

#include "persistence/AutomaticSave.h"
#include "persistence/JsonArchiveControl.h"
#include "persistence/LevelControl.h"
#include "platform/registry.h"

namespace game {

void register_persistence(rt::Registry& registry) {
    // The archive behaviour is created and first activated after every prop and before the
    // level's restore, whatever order the scene file lists them in.
    registry.add<JsonArchiveControl>("JsonArchiveControl").order = 100;
    registry.add<LevelControl>("LevelControl").order = 200;
    registry.add<AutomaticSave>("AutomaticSave").order = 100;
}

}  // namespace game
