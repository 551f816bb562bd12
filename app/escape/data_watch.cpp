#include "app/escape/data_watch.h"

#include <chrono>

#include "app/host/game_host.h"
#include "platform/backends/sdl/sdl_audio.h"
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/lint/data_lint.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The file a finding names: what comes before its first ": ".
std::string file_of(const rt::Finding& f) {
    return f.where.substr(0, f.where.find(": "));
}

}  // namespace

DataWatch::DataWatch(GameHost& host, rt::SdlRenderer& renderer, rt::SdlAudio& audio)
    : host_(host),
      renderer_(renderer),
      audio_(audio),
      data_dir_(host.options().data_dir.lexically_normal()) {}

DataWatch::~DataWatch() {
    if (lint_.valid()) lint_.wait();
}

bool DataWatch::start(std::string* error) {
    if (!files_.start(error)) return false;
    follow_scene();
    return true;
}

std::string DataWatch::relative(const fs::path& file) const {
    return file.lexically_relative(data_dir_).generic_string();
}

void DataWatch::follow(const rt::SceneSource& source) {
    fs::path file = source.file.lexically_normal();
    if (sources_.count(file)) return;
    std::string error;
    if (!files_.follow(file, &error)) {
        // One line for the folder, not one for each of its files.
        if (failed_folders_.insert(file.parent_path()).second)
            host_.world().log().error("--watch: " + error + "; its files are not reloaded");
        return;
    }
    sources_[file] = source;
}

void DataWatch::follow_scene() {
    const std::string& name = host_.scenes().active_scene();
    if (name == followed_scene_) return;
    followed_scene_ = name;
    in_play_ = rt::scene_sources(data_dir_, name, host_.world().resources());
    for (auto& s : in_play_) {
        s.file = s.file.lexically_normal();
        follow(s);
    }
}

void DataWatch::update() {
    follow_scene();
    for (auto& file : files_.changed()) pending_.insert(file);
    if (lint_.valid()) {
        if (lint_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        std::vector<rt::Finding> findings;
        try {
            findings = lint_.get();
        } catch (const std::exception& e) {
            // Nothing is known of the files: none is reloaded, and the next change lints again.
            host_.world().log().error(std::string("--watch: the lint stopped: ") + e.what());
            linting_.clear();
            return;
        }
        take_lint(findings);
    }
    if (!pending_.empty()) start_lint();
}

void DataWatch::start_lint() {
    linting_ = std::move(pending_);
    pending_.clear();
    // The registry never changes once built, and the lint makes its own index and log.
    lint_ = std::async(std::launch::async, [dir = data_dir_, &registry = host_.registry()] {
        return rt::lint_data(dir, registry);
    });
}

void DataWatch::take_lint(const std::vector<rt::Finding>& findings) {
    ++lints_;
    // A file changed again while it was linted waits for the next lint.
    std::set<fs::path> files;
    for (auto& f : linting_)
        if (!pending_.count(f)) files.insert(f);
    // The lint read every file: what is shown of the others is brought up to date too.
    for (auto& [f, shown] : shown_)
        if (!pending_.count(f)) files.insert(f);
    for (const auto& file : files) {
        std::string rel = relative(file);
        Shown now;
        if (auto old = shown_.find(file); old != shown_.end() && !linting_.count(file))
            now.reload = old->second.reload;
        for (const auto& f : findings) {
            if (file_of(f) != rel) continue;
            now.lint.push_back(f.line());
            now.error = now.error || f.severity == rt::Severity::error;
        }
        auto old = shown_.find(file);
        if (old == shown_.end() || old->second.lint != now.lint)
            for (const auto& line : now.lint) host_.world().log().error("--watch: " + line);
        if (now.lint.empty() && now.reload.empty())
            shown_.erase(file);
        else
            shown_[file] = std::move(now);
    }
    std::set<fs::path> scene_files;
    for (const auto& file : linting_) {
        auto source = sources_.find(file);
        if (pending_.count(file) || has_error(file) || source == sources_.end()) continue;
        if (source->second.kind == rt::SceneSource::Kind::scene)
            scene_files.insert(file);
        else
            reload(source->second);
    }
    if (!scene_files.empty()) reload_scene(scene_files);
    linting_.clear();
    show_notice();
}

bool DataWatch::has_error(const fs::path& file) const {
    auto it = shown_.find(file);
    return it != shown_.end() && it->second.error;
}

void DataWatch::reload(const rt::SceneSource& source) {
    const fs::path& file = source.file;
    std::string error;
    bool ok = source.kind == rt::SceneSource::Kind::picture
                  ? renderer_.reload_picture(*static_cast<rt::Texture*>(source.resource), &error)
                  : audio_.reload_clip(*static_cast<rt::AudioClip*>(source.resource), &error);
    if (!ok) {
        // Kept until the file changes again.
        std::string line = relative(file) + ": error: " + error + "; the old one stays";
        host_.world().log().error("--watch: " + line);
        shown_[file].reload = line;
        return;
    }
    ++reloads_;
    host_.world().log().info("--watch: " + relative(file) + " reloaded");
}

void DataWatch::reload_scene(const std::set<fs::path>& changed) {
    // The scene in play reloads once, however many of its files changed.
    fs::path file;
    for (const auto& s : in_play_) {
        if (s.kind != rt::SceneSource::Kind::scene) continue;
        if (file.empty() && changed.count(s.file)) file = s.file;
        // A scene is built from all of its scene files: none may hold an error.
        if (has_error(s.file)) return;
    }
    // Another scene's file is read afresh when the game next loads it.
    if (file.empty()) return;
    std::string error;
    // Between frames, switching at once as at the start: the level restores its own save.
    if (!host_.scenes().load_now(followed_scene_, &error)) {
        std::string line = error + "; the scene in play stays";
        // The lint's index is made afresh, the game's only at the start.
        if (error.find(" resource \"") != std::string::npos)
            line += " (a picture or sound added since the window started is found after a restart)";
        host_.world().log().error("--watch: " + line);
        shown_[file].reload = line;
        return;
    }
    ++reloads_;
    host_.world().log().info("--watch: " + relative(file) + " reloaded");
    // The new file may name other pictures and sounds.
    followed_scene_.clear();
    follow_scene();
}

void DataWatch::show_notice() {
    notice_.clear();
    for (const auto& [file, shown] : shown_) {
        notice_.insert(notice_.end(), shown.lint.begin(), shown.lint.end());
        if (!shown.reload.empty()) notice_.push_back(shown.reload);
    }
}

}  // namespace app
