#pragma once

namespace rt {
class Registry;
}

namespace game {

// Every behaviour class of the game, with its execution order, for scene files.
void register_game(rt::Registry& registry);

}  // namespace game
