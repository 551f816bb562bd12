#pragma once
// One running game, as both front ends start it: data/game.json, the game's classes, the
// backends, a world, the scene manager and the simulated ads SDK, on the first scene (or the one
// asked for).

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/simulated_ads_sdk.h"
#include "platform/backends/headless/headless_backends.h"
#include "platform/game_config.h"
#include "platform/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/tap_reach.h"
#include "platform/world.h"

namespace app {

struct HostOptions {
    std::filesystem::path data_dir = "data";
    // The app data directory; empty means the per-user default (default_save_dir()).
    std::filesystem::path save_dir;
    // Scene to start on; empty means the first scene of game.json.
    std::string scene;
    // Headless: background loads are ready by the next frame, runs are deterministic. Also the
    // web's choice, which has no threads to load on.
    bool headless = true;
    // False where no thread can be made (the web): scenes are built on the main thread.
    bool threads = true;
    // Headless: seconds of real time a background load takes before it is ready.
    double load_seconds = 0;
    std::FILE* log_echo = nullptr;
    // The game's debug lines are echoed too (--verbose).
    bool verbose = false;
    // Backends a window front end supplies, which must outlive the host; the host builds
    // headless ones for those left null.
    rt::AudioDevice* audio = nullptr;
    rt::Browser* browser = nullptr;
    rt::Network* network = nullptr;
    // Where the app data directory is a copy in memory (the web): keeps it (WorldConfig).
    rt::FilePersistence* file_persistence = nullptr;
    // What the game writes stays in memory (WorldConfig).
    bool files_in_memory = false;
    // Decodes the pictures of each scene as it loads; null for none (headless).
    rt::PictureDecoder* pictures = nullptr;
    // Extra classes next to the game's, e.g. test probes.
    std::function<void(rt::Registry&)> extra_classes;
};

// $XDG_DATA_HOME/escape-room, else ~/.local/share/escape-room.
std::filesystem::path default_save_dir();

class GameHost {
public:
    explicit GameHost(HostOptions options);
    ~GameHost();

    // Reads game.json, builds the world and loads the start scene. False with *error set to one
    // line when the data does not fit.
    bool start(std::string* error);

    rt::World& world() { return *world_; }
    rt::SceneManager& scenes() { return *scenes_; }
    rt::ads::SimulatedAdsSdk& ads() { return *ads_; }
    // The headless backends the world runs on; null where the options supplied one.
    rt::HeadlessAudio* headless_audio();
    rt::HeadlessBrowser* headless_browser();
    rt::HeadlessNetwork* headless_network();
    const rt::GameConfig& config() const { return config_; }
    const rt::Registry& registry() const { return registry_; }
    const HostOptions& options() const { return options_; }

    // Labels are laid out with these advances from now on, those already laid out again; the
    // metrics must outlive the host.
    void use_font_metrics(const rt::FontMetrics* metrics);
    // One frame: `events` runs in the event stage (taps, pause and resume).
    void frame(double dt, const std::function<void(rt::World&)>& events = {});
    // Pending writes reach the disk.
    void flush();

private:
    HostOptions options_;
    rt::Registry registry_;
    rt::GameConfig config_;
    // The world's backends: declared before it, so that they outlive it.
    rt::HeadlessBackends headless_;
    std::unique_ptr<rt::ads::SimulatedAdsSdk> ads_;
    std::unique_ptr<rt::TapReach> reach_;
    std::unique_ptr<rt::World> world_;
    std::unique_ptr<rt::SceneManager> scenes_;
};

}  // namespace app
