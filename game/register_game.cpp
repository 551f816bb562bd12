#include "game/register_game.h"

#include "persistence/register_persistence.h"
#include "platform/registry.h"

namespace game {

void register_game(rt::Registry& registry) { register_persistence(registry); }

}  // namespace game
