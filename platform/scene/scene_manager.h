#pragma once
// Loads scenes by name: at once (the switch comes at the end of the frame), or in the background,
// held back until released. Several held loads may wait at once; releasing one switches to its
// scene. A held load whose last handle outside the manager is gone (its holder went with its
// scene) is freed, built scene and all. Either way a thread of the load's own reads the file,
// parses it, builds the nodes and decodes the pictures; the world's thread only installs the tree.
// (The web has no threads: there the world's thread does it all when the load is waited for.)
//
// Threads: call the manager from the world's thread. A load's thread reads the registry, looks
// resources up, builds nodes and decodes pictures (scene_loader.h); it never reaches the world.

#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame_hook.h"
#include "platform/game_config.h"
#include "platform/scene/scene.h"

namespace rt {

class PictureDecoder;
class Registry;
class Resources;
class World;

// A scene file made into nodes, not yet in any world.
struct PreparedScene {
    std::unique_ptr<Scene> scene;
    // The nodes could not be built (LoadError, mostly): told when the scene would switch.
    std::exception_ptr error;
};

class AsyncLoad {
public:
    const std::string& scene() const { return scene_; }
    // The file has been read, parsed and built, its pictures decoded: the scene can switch as
    // soon as it is released. (A file that does not build is done too; it fails at the switch.)
    bool is_done() const { return ready_; }
    bool is_released() const { return released_; }
    bool failed() const { return failed_; }
    // Lets the scene replace the current one as soon as it is ready.
    void release() { released_ = true; }

private:
    friend class SceneManager;
    std::string scene_;
    std::future<PreparedScene> preparing_;
    PreparedScene prepared_;
    std::string error_;
    bool ready_ = false;
    bool released_ = false;
    bool failed_ = false;
    bool switched_ = false;
    int gated_frames_ = 0;  // frames the switch waited for the front end
    long long gated_at_ = -1;
    double started_ = 0;  // real time
};

// Reaches the frame through the world's frame hook: background loads are polled at the start of
// every frame, and a released load switches at its end.
class SceneManager final : private FrameHook {
public:
    // `wait_for_background` makes a background load ready by the next frame (headless runs).
    // The world and the registry must outlive the scene manager.
    SceneManager(World& world, const Registry& registry, GameConfig config,
                 std::filesystem::path data_dir, bool wait_for_background);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    const GameConfig& config() const { return config_; }
    // Decodes the pictures of every scene loaded from now on, on the loading thread; null for
    // none (headless). It must outlive the scene manager.
    void set_picture_decoder(PictureDecoder* decoder) { pictures_ = decoder; }
    // While `busy` says so, a released load waits to switch, at most kMostGatedFrames frames: the
    // window makes the load's pictures into textures over those frames, not in the switch's.
    void set_switch_gate(std::function<bool()> busy) { gate_ = std::move(busy); }
    static constexpr int kMostGatedFrames = 30;
    // Run first on each background load's thread (the window lowers its priority there, so that
    // the load and its decoders never take the frame's core). Set before the first load.
    void set_loading_thread_start(std::function<void()> start) { thread_start_ = std::move(start); }
    // Headless runs: a background load is done once this much real time has passed since it
    // began (0, the default: by the next frame), so that tests can see a slow load.
    void set_background_seconds(double seconds) { background_seconds_ = seconds; }
    // False where no thread can be made (the web): each load is read and built on the main
    // thread when it is waited for.
    void set_threaded(bool threaded) { threaded_ = threaded; }
    // The scene switches at the end of this frame. False, with an error line, when the name is
    // unknown or the file does not load; the current scene stays.
    bool load(const std::string& name);
    // The same, switching at once: start-up and restarts. With `error` the failure is told
    // there instead, in one line (start-up, where no scene stays).
    bool load_now(const std::string& name, std::string* error = nullptr);
    std::shared_ptr<AsyncLoad> load_async(const std::string& name);

    const std::string& active_scene() const;
    int active_build_index() const;
    // Background loads begun and neither switched nor failed yet, for tests and tools.
    std::size_t live_loads() const { return loads_.size(); }

private:
    void on_begin_frame() override;
    void on_end_frame() override;
    // Start of a frame: held loads nobody can release any more are freed, then background loads
    // that finished are taken, and released loads that can switch do.
    void poll();
    // End of a frame, before the pending switch: a ready load released during the frame
    // switches with it.
    void switch_released();
    // Reading, parsing, building and decoding, for a thread of its own; a background one is
    // started with thread_start_.
    std::future<PreparedScene> prepare(const std::string& name, bool background);
    // The prepared scene goes to the world, or its build error is thrown.
    void switch_to(PreparedScene prepared);
    bool load(const std::string& name, std::string* error);

    World& world_;
    const Registry& registry_;
    GameConfig config_;
    std::filesystem::path data_dir_;
    bool wait_for_background_;
    PictureDecoder* pictures_ = nullptr;
    std::function<bool()> gate_;
    std::function<void()> thread_start_;
    double background_seconds_ = 0;
    bool threaded_ = true;
    std::vector<std::shared_ptr<AsyncLoad>> loads_;
};

}  // namespace rt
