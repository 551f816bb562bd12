#pragma once
// The graph of saved states a player can reach from a new game, searched fewest taps first: each
// state's own search gives the states its taps lead to and whether the level's end lies within
// reach. Then which states can still reach the end, and which cannot for certain.
//
// A restart is where a saved state's search starts. Where a restart does not bring the files back
// as a tap left them (a prop's target shown while the prop is chosen, hidden again as the level
// starts), the world the shortest way to those files left is searched too, going on without a
// restart: a node of its own.

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/escape_solve/local_search.h"

namespace app {

struct NextWay {
    std::vector<Tap> taps;
    bool left = false;
};

struct SavedState {
    SavedFiles files;
    // Not a restart on the files: the world the shortest way to them left, which goes on.
    bool going_on = false;
    // The fewest taps from a new game, and the state and taps of that way.
    long long taps = -1;
    int from = -1;
    std::vector<Tap> via;
    // The way ends in a kill while its last tap's work ran ("killed 0.2 s after tap #vent").
    std::string kill;
    bool searched = false;
    LocalResult local;
    std::vector<int> next;
    // Beside each of `next`: the taps that lead there (none for a restart), and whether they
    // take the player out of the level on the way.
    std::vector<NextWay> ways;
};

struct Progress {
    std::size_t found = 0;
    std::size_t searched = 0;
    std::size_t queued = 0;
    long long plays = 0;
    long long taps = 0;
};

struct SearchLimits {
    // Taps searched from each saved state at most; 0: on while taps still reach new worlds.
    int depth = 0;
    // No search is begun or taken further after it.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    // Saved states searched at most.
    std::size_t state_cap = 10000;
    // Saved states searched side by side, each in a worker process.
    int jobs = 1;
};

struct Solution {
    std::vector<SavedState> states;  // states[0] is a new game
    std::size_t searched = 0;
    // The cap stopped the search with states still waiting.
    bool state_cap = false;
    // The time cap did, or stopped the search of a state.
    bool time_cap = false;
    // The state from which the shortest way to the end leaves, or -1 when none was found.
    int end_state = -1;
    long long end_taps = 0;
    // Per state: the end can be reached; some way from it meets a bound or an unsearched state.
    std::vector<bool> finishable;
    std::vector<bool> undecided;
    GameErrors errors;
    long long plays = 0;
    long long taps = 0;

    // Saved states (restarts), found and searched; the rest of `states` go on from a tap.
    std::size_t saved_found() const;
    std::size_t saved_searched() const;
};

// From a new game on `start`.
Solution solve_level(const PlayConfig& config, const SavedFiles& start, const SearchLimits& limits,
                     const std::function<void(const Progress&)>& progress);

// The taps from a new game into state `id`, a part for each state on the way: the state and the
// taps made in its world (after a restart, unless it goes on).
std::vector<std::pair<int, std::vector<Tap>>> way_to(const Solution& s, int id);

}  // namespace app
