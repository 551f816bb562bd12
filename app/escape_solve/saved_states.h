#pragma once
// The graph of saved states a player can reach from a new game, searched fewest taps first: each
// state's own search gives the states its taps lead to and whether the level's end lies within
// reach. Then which states can still reach the end, and which cannot for certain.

#include <functional>
#include <vector>

#include "app/escape_solve/local_search.h"

namespace app {

struct SavedState {
    SavedFiles files;
    // The fewest taps from a new game, and the state and taps of that way.
    long long taps = 0;
    int from = -1;
    std::vector<Tap> via;
    bool searched = false;
    LocalResult local;
    std::vector<int> next;
};

struct Progress {
    std::size_t found = 0;
    std::size_t searched = 0;
    std::size_t queued = 0;
    long long plays = 0;
};

struct Solution {
    std::vector<SavedState> states;  // states[0] is a new game
    std::size_t searched = 0;
    // The cap stopped the search with states still waiting.
    bool state_cap = false;
    // The state from which the shortest way to the end leaves, or -1 when none was found.
    int end_state = -1;
    long long end_taps = 0;
    // Per state: the end can be reached; some way from it meets a bound or an unsearched state.
    std::vector<bool> finishable;
    std::vector<bool> undecided;
    GameErrors errors;
    long long plays = 0;
    long long taps = 0;
};

Solution solve_level(const PlayConfig& config, int depth, std::size_t state_cap,
                     const std::function<void(const Progress&)>& progress);

// The taps from a new game into state `id`, a part for each saved state on the way: the state
// and the taps made after a fresh start there.
std::vector<std::pair<int, std::vector<Tap>>> way_to(const Solution& s, int id);

}  // namespace app
