#include "game/register_game.h"

#include "platform/registry.h"

namespace game {

void register_game(rt::Registry& registry) {
    (void)registry;
}

}  // namespace game
