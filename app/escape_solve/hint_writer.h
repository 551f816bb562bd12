#pragma once
// The level's hint table from a finished search (flow/hint_table.h), and the scripts that check
// it: from each of its states, escape-run follows the hints' answers to the end.

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/escape_solve/new_game.h"
#include "app/escape_solve/saved_states.h"
#include "flow/hint_table.h"

namespace app {

// For every state from which the end was reached, the taps to the next state on a shortest way
// to the end (the first such way in the order the search found them). `scene_check`: the check of
// the scene the table is written for (game::hint_scene_check). SolveError when two states would
// share a key.
game::HintTable hint_table(const Solution& s, const std::string& scene,
                           const std::string& scene_check);

// One escape-run script per state of the table, named by its number: the way into it from a new
// game, then `follow-hints` and the check that the level has ended.
void write_hint_checks(const Solution& s, const NewGame& start, const std::filesystem::path& dir);

}  // namespace app
