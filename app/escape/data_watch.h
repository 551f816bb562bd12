#pragma once
// escape --watch: the window follows the files of every scene it has shown (rt::scene_sources)
// and, when one changes, lints the data folder off the main thread, shows the findings of that
// file over the game until a later change clears them, and reloads what lints without error: the
// scene in play (restored from its save as any load of it is), a picture, a sound. A file with
// an error is not reloaded: the scene in play goes on as it was and nothing it saved is touched.

#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/escape/file_watch.h"
#include "platform/lint/lint_context.h"
#include "platform/scene/scene_sources.h"

namespace rt {
class SdlAudio;
class SdlRenderer;
}  // namespace rt

namespace app {

class GameHost;

class DataWatch {
public:
    // All three must outlive the watch.
    DataWatch(GameHost& host, rt::SdlRenderer& renderer, rt::SdlAudio& audio);
    ~DataWatch();
    DataWatch(const DataWatch&) = delete;
    DataWatch& operator=(const DataWatch&) = delete;

    // False with *error set to one line when files cannot be watched.
    bool start(std::string* error);
    // Between two frames: follows the scene in play, takes what changed, and once a lint is
    // done applies it. Costs one read of the watch when nothing changed.
    void update();
    // The lines shown over the game: the findings of the changed files, and why a reload
    // failed. Empty when nothing is wrong.
    const std::vector<std::string>& notice() const { return notice_; }
    // Lints applied and reloads done so far, for tests.
    int lints() const { return lints_; }
    int reloads() const { return reloads_; }

private:
    void follow_scene();
    void follow(const rt::SceneSource& source);
    void start_lint();
    void take_lint(const std::vector<rt::Finding>& findings);
    // A picture or a sound.
    void reload(const rt::SceneSource& source);
    // The scene in play, when one of its own files is among those changed.
    void reload_scene(const std::set<std::filesystem::path>& changed);
    bool has_error(const std::filesystem::path& file) const;
    // "scenes/room.json", as findings name their file.
    std::string relative(const std::filesystem::path& file) const;
    void show_notice();

    GameHost& host_;
    rt::SdlRenderer& renderer_;
    rt::SdlAudio& audio_;
    std::filesystem::path data_dir_;
    FileWatch files_;
    std::string followed_scene_;
    // Every followed file, with what it is.
    std::map<std::filesystem::path, rt::SceneSource> sources_;
    std::set<std::filesystem::path> failed_folders_;
    // The files the scene in play is built from, its scene file first.
    std::vector<rt::SceneSource> in_play_;
    std::set<std::filesystem::path> pending_;
    std::set<std::filesystem::path> linting_;
    std::future<std::vector<rt::Finding>> lint_;
    // What is shown of a file; a file with nothing to show has no entry.
    struct Shown {
        std::vector<std::string> lint;  // the lint's findings for it
        bool error = false;             // one of them is an error
        std::string reload;             // why its reload failed, until it changes again
    };
    std::map<std::filesystem::path, Shown> shown_;
    std::vector<std::string> notice_;
    int lints_ = 0;
    int reloads_ = 0;
};

}  // namespace app
