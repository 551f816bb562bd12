#pragma once
// The levels the player has finished: the preference keys::levels_done, the level scenes' names
// joined by ':' (a character no scene name may hold). A finished level keeps no save of its own:
// played again, it starts from its start.

#include <string>
#include <string_view>
#include <vector>

namespace rt {
class PrefStore;
class World;
}  // namespace rt

namespace game {

std::vector<std::string> levels_done(const rt::PrefStore& store);
bool is_level_done(const rt::PrefStore& store, std::string_view scene);
void mark_level_done(rt::PrefStore& store, std::string_view scene);
// The new game's part: no level is finished.
void forget_levels_done(rt::PrefStore& store);

// The level in play is finished: it is marked done, its save (the archive and the prop slots,
// when they are its own) goes, and its archive behaviour saves nothing more. All of it lands in
// one commit, so a kill leaves either the level as it was before the finishing tap or the level
// done and no save of it; another level's save is never touched.
void finish_level(rt::World& world);

}  // namespace game
