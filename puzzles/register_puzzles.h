/*
 * Declares the one call that registers the puzzle components.
 */
#pragma once

namespace rt {
class Registry;
}

namespace game {

void register_puzzles(rt::Registry& registry);

}  // namespace game
