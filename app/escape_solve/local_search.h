#pragma once
// The taps a player can make from one saved state: a fresh start on its files, then breadth-first
// over the reachable buttons up to a depth, letting each tap's timed work finish. A tap sequence
// that changes what is saved leads to another saved state; equal worlds are visited once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/escape_solve/play.h"
#include "app/escape_solve/world_state.h"

namespace app {

// A tap, and the frames its timed work took after the tap's own.
struct Tap {
    std::string target;
    int frames = 0;
};

struct LocalResult {
    // Frames after the start before the first tap: its timed work and one idle frame.
    int start_frames = 0;
    // The shortest taps to each other saved state, in the order found.
    std::vector<std::pair<SavedFiles, std::vector<Tap>>> edges;
    // The shortest taps to the level's end, and the escape-run check that it was reached.
    std::optional<std::vector<Tap>> end;
    std::string end_check;
    long long worlds = 0;
    // Worlds first met at the last depth, whose taps were not searched.
    long long beyond_depth = 0;
    // Taps whose timed work still ran when the settle gave up.
    long long settle_cuts = 0;
    std::set<std::string> unnamed;

    bool cut() const { return beyond_depth > 0 || settle_cuts > 0 || !unnamed.empty(); }
};

// Error lines the game wrote, each text once, in the order first met.
struct GameErrors {
    std::vector<std::string> texts;
    std::set<std::string> seen;
    void note(const Play& play);
};

class LocalSearch {
public:
    // `tick` is called after every tap, for a progress line.
    LocalSearch(const PlayConfig& config, int depth, std::function<void()> tick);

    LocalResult from(const SavedFiles& files);
    long long plays() const { return plays_; }
    long long taps() const { return taps_; }
    const GameErrors& errors() const { return errors_; }

private:
    // A fresh start on `files`, then `taps` played again as they were first played.
    std::unique_ptr<Play> open(const SavedFiles& files, const std::vector<Tap>& taps);
    void close(std::unique_ptr<Play>& play);

    const PlayConfig& config_;
    int depth_;
    std::function<void()> tick_;
    WorldStates states_;
    GameErrors errors_;
    long long plays_ = 0;
    long long taps_ = 0;
};

// The bytes of both files, told apart even when one is missing.
std::string files_key(const SavedFiles& files);

}  // namespace app
