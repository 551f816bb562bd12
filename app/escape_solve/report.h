#pragma once
// What the search found, printed as an escape-run script: the walkthrough's commands, and a
// comment line for each finding (states, dead ends, bounds), so that the whole output replays.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/escape_solve/new_game.h"
#include "app/escape_solve/saved_states.h"

namespace app {

struct SearchBounds {
    std::string scene;
    // 0 when the depth was left to the search.
    int depth = 0;
    std::size_t state_cap = 0;
    int seconds = 0;
    double settle_seconds = 0;
};

// Why the end cannot be reached from a saved state (app/escape_solve/goal_graph.h); empty when
// it is not known.
using CauseOf = std::function<std::string(const SavedState&)>;

// Returns the exit status: 0 when the end was found and no dead end and no bound.
// The walkthrough starts by setting the files of `start`. With `cause`, each dead end of a level
// that can be finished, and a level that cannot, say why.
int print_solution(const Solution& s, const SearchBounds& bounds, const NewGame& start,
                   std::FILE* out, const CauseOf& cause = {});

// The script lines of `way` (way_to's parts) after those that set the files of `start`: each
// part's restart, unless it goes on, and its taps with their frames.
void print_way(const Solution& s, const NewGame& start,
               const std::vector<std::pair<int, std::vector<Tap>>>& way, std::FILE* out);

}  // namespace app
