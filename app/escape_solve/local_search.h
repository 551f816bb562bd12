#pragma once
// The taps a player can make from one saved state: a fresh start on its files, then breadth-first
// over the reachable buttons while taps still reach new worlds (or up to a depth), letting each
// tap's timed work finish. A tap sequence
// that changes what is saved leads to another saved state; equal worlds are visited once. Each
// tap is made in a copy of the process holding the world it is made in (tap_copies.h).

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/escape_solve/play.h"

namespace pool {
class CopyTokens;
}

namespace app {

class SceneReferences;

// A tap, and the frames its timed work took after the tap's own.
struct Tap {
    std::string target;
    int frames = 0;
};

// Taps after which the files differ from those the search started on.
struct Edge {
    SavedFiles files;
    std::vector<Tap> taps;
    // The taps took the player out of the level.
    bool left = false;
    // Not where the taps settle: the files a kill leaves while the last tap's work runs, its
    // `frames` the frames before the kill ("killed 0.2 s after tap #vent"); empty for none.
    std::string kill;
};

struct LocalResult {
    // Frames after the start before the first tap: its timed work and one idle frame.
    int start_frames = 0;
    // The start read its files back as they were: nothing undid a part of them in its first frame.
    bool restored = true;
    // The shortest taps to each other saved state, in the order found.
    std::vector<Edge> edges;
    // The shortest taps to the level's end, and the escape-run check that it was reached.
    std::optional<std::vector<Tap>> end;
    std::string end_check;
    long long worlds = 0;
    // Worlds first met at the last depth, whose taps were not searched.
    long long beyond_depth = 0;
    // The most taps after which a new world was met.
    int deepest = 0;
    // The time cap stopped the search with worlds still to tap.
    bool timed_out = false;
    // Taps whose timed work still ran when the settle gave up.
    long long settle_cuts = 0;
    // Taps that took the player out of the level (its way home): followed no further, as a
    // player who comes back starts again on the files they left.
    long long left = 0;
    std::set<std::string> unnamed;
    // The game's error lines, each text once, in the order first met.
    std::vector<std::string> errors;
    // Games started and taps made.
    long long plays = 0;
    long long taps = 0;

    bool cut() const {
        return beyond_depth > 0 || timed_out || settle_cuts > 0 || !unnamed.empty();
    }
};

// Error lines the game wrote, each text once, in the order first met.
struct GameErrors {
    std::vector<std::string> texts;
    std::set<std::string> seen;
    void note(const std::vector<std::string>& lines);
};

class LocalSearch {
public:
    // Up to `depth` taps (0: no depth), until `deadline`. The worlds of one depth are searched
    // side by side, as many as `tokens` allow (null: one at a time). `tick` is called after
    // every tap, with the taps made so far, for a progress line.
    LocalSearch(const PlayConfig& config, int depth, std::chrono::steady_clock::time_point deadline,
                pool::CopyTokens* tokens, std::function<void(long long)> tick);

    // From a start on `files`, after the taps of `replay` (made there before, each with its
    // frames).
    LocalResult from(const SavedFiles& files, const std::vector<Tap>& replay);

    // Searches close-ups as machines (machines.h) with the level's references, which outlive
    // the search.
    void use_machines(const SceneReferences* refs) { refs_ = refs; }

private:
    const SceneReferences* refs_ = nullptr;
    const PlayConfig& config_;
    int depth_;
    std::chrono::steady_clock::time_point deadline_;
    pool::CopyTokens* tokens_;
    std::function<void(long long)> tick_;
};

// The bytes of both files, told apart even when one is missing.
std::string files_key(const SavedFiles& files);

// A local search's result as bytes, and back.
std::string to_bytes(const LocalResult& r);
LocalResult local_result_from(const std::string& bytes);

}  // namespace app
