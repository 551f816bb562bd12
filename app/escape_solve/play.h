#pragma once
// One game started in this process on saved files, as escape-run starts it, and played by taps
// whose timed work is let finish: sequences, clips and scene switches.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {
class Registry;
class World;
}  // namespace rt

namespace app {

class GameHost;
class KillRecorder;

// A data error or a game that does not replay: the search stops with exit status 2.
class SolveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the game saves: the archive file and the preference store; nullopt for a missing one.
struct SavedFiles {
    std::optional<std::string> archive;
    std::optional<std::string> prefs;
    friend bool operator==(const SavedFiles&, const SavedFiles&) = default;
};

// What ends the level: one of `handlers` ran ("Class.Handler"), or, with `leaving`, the scene was
// left for "start" or for a scene that holds no level (the level select).
struct Goal {
    // Filled from the registry: every handler whose class marks it as ending the level.
    std::set<std::string> handlers;
    bool leaving = true;
};

struct PlayConfig {
    std::filesystem::path data_dir;
    std::string scene;
    // Emptied on every start: it holds only the files the game is started on.
    std::filesystem::path save_dir;
    double dt = 0.02;
    // Frames a tap's timed work may take before the search goes on without it.
    int settle_frames = 3000;
    Goal goal;
    std::function<void(rt::Registry&)> extra_classes;
};

class Play {
public:
    // Starts the game on `files` and lets its first frame and timed work run (only the frame
    // without `settle`, as escape-run starts); SolveError when the game does not start.
    Play(const PlayConfig& config, const SavedFiles& files, bool settle = true);
    ~Play();
    Play(const Play&) = delete;
    Play& operator=(const Play&) = delete;

    rt::World& world();
    // One frame without input.
    void frame();
    // A player's tap on the button of `target` (as escape-run's tap), then frames until its timed
    // work is done or the level ended; returns the frames after the tap's own.
    int tap(const std::string& target);
    // Frames since the start, the first one not counted: where a walkthrough's first tap comes.
    int frames_since_start() const { return frames_ - 1; }
    // The newest bytes the game handed over.
    SavedFiles files();
    // The escape-run check that holds once the level has ended ("expect scene start"), else empty.
    const std::string& ended() const { return ended_; }
    // The player is out of the level: another scene is on, and it is not the level's end.
    bool left() const;
    // Whether the active scene holds a class that marks a level.
    bool holds_level();
    // Timed work still ran when the last settle gave up.
    bool settle_cut() const { return settle_cut_; }
    // The error lines the game wrote.
    std::vector<std::string> error_texts() const;
    // Every file write handed over so far is done.
    void flush();
    // What the writer's commits left since the last tap began (app/escape_solve/kills.h).
    const KillRecorder& kills() const { return *kills_; }

private:
    int settle();
    bool busy();
    void note_scene();

    const PlayConfig& config_;
    // Before the host: the writer tells it of commits until the world is gone.
    std::unique_ptr<KillRecorder> kills_;
    std::unique_ptr<GameHost> host_;
    std::string ended_;
    bool settle_cut_ = false;
    int frames_ = 0;
};

}  // namespace app
