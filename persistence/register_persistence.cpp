/*
 * Adds the save system's component types to the registry, each under a string equal to its class
 * name.
 */
#include "persistence/register_persistence.h"

#include "persistence/AutomaticSave.h"
#include "persistence/JsonArchiveControl.h"
#include "persistence/LevelControl.h"
#include "platform/registry.h"

namespace game {

void register_persistence(rt::Registry& registry) {
    registry.add<JsonArchiveControl>("JsonArchiveControl");
    registry.add<LevelControl>("LevelControl");
    registry.add<AutomaticSave>("AutomaticSave");
}

}  // namespace game
