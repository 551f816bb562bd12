#include "platform/scene/scene_manager.h"

#include "platform/node.h"
#include "platform/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/values/load_context.h"
#include "platform/world.h"

namespace rt {

SceneManager::SceneManager(World& world, const Registry& registry, GameConfig config,
                           std::filesystem::path data_dir, bool wait_for_background)
    : world_(world),
      registry_(registry),
      config_(std::move(config)),
      data_dir_(std::move(data_dir)),
      wait_for_background_(wait_for_background) {
    world_.set_scene_manager(this);
    world_.set_frame_hook(this);
}

SceneManager::~SceneManager() {
    // A deferred load has no thread to wait for.
    for (auto& l : loads_)
        if (l->parsing_.valid() && !wait_for_background_) l->parsing_.wait();
    if (world_.scenes() == this) world_.set_scene_manager(nullptr);
    if (world_.frame_hook() == this) world_.set_frame_hook(nullptr);
}

void SceneManager::on_begin_frame() {
    world_.guarded("scene loading", [&] { poll(); });
}

void SceneManager::on_end_frame() {
    world_.guarded("scene loading", [&] { switch_released(); });
}

std::filesystem::path SceneManager::file_of(const std::string& name) const {
    return data_dir_ / "scenes" / (name + ".json");
}

std::unique_ptr<Scene> SceneManager::build(const std::string& name, const nlohmann::json& doc) {
    auto scene = build_scene(doc, "scenes/" + name + ".json", registry_, world_.resources());
    scene->name = name;
    scene->build_index = config_.build_index(name);
    return scene;
}

bool SceneManager::load(const std::string& name) {
    if (config_.build_index(name) < 0) {
        world_.log().error("no scene named \"" + name + "\" in game.json; the current scene stays");
        return false;
    }
    try {
        auto doc = read_scene_json(file_of(name), "scenes/" + name + ".json");
        world_.switch_scene(build(name, doc));
        return true;
    } catch (const LoadError& e) {
        world_.log().error(std::string(e.what()) + "; the current scene stays");
        return false;
    }
}

bool SceneManager::load_now(const std::string& name) {
    if (!load(name)) return false;
    world_.end_frame_scene_switch();
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::load_async(const std::string& name) {
    auto load = std::make_shared<AsyncLoad>();
    load->scene_ = name;
    load->started_ = world_.time().real_time;
    if (config_.build_index(name) < 0) {
        load->failed_ = true;
        load->error_ = "no scene named \"" + name + "\" in game.json";
        world_.log().error(load->error_ + "; the background load does nothing");
        return load;
    }
    // Reading and parsing happen off the main thread; the nodes are made on it. A load that is
    // waited for anyway is read when it is polled, with no thread (there is none on the web).
    auto path = file_of(name);
    std::string file = "scenes/" + name + ".json";
    load->parsing_ = std::async(wait_for_background_ ? std::launch::deferred : std::launch::async,
                                [path, file] { return read_scene_json(path, file); });
    loads_.push_back(load);
    return load;
}

void SceneManager::poll() {
    for (auto& l : loads_) {
        if (l->ready_ || l->failed_ || !l->parsing_.valid()) continue;
        bool finished =
            wait_for_background_
                ? world_.time().real_time + 1e-9 >= l->started_ + background_seconds_
                : l->parsing_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!finished) continue;
        try {
            l->doc_ = l->parsing_.get();
            l->ready_ = true;
        } catch (const std::exception& e) {
            l->failed_ = true;
            l->error_ = e.what();
            world_.log().error(l->error_ + "; the background load does nothing");
        }
    }
    switch_released();
}

void SceneManager::switch_released() {
    for (auto& l : loads_) {
        if (!l->ready_ || !l->released_ || l->switched_) continue;
        l->switched_ = true;
        try {
            world_.switch_scene(build(l->scene_, l->doc_));
        } catch (const LoadError& e) {
            world_.log().error(std::string(e.what()) + "; the current scene stays");
        }
        l->doc_ = nullptr;
        break;
    }
    std::erase_if(loads_, [](auto& l) { return l->switched_ || l->failed_; });
}

const std::string& SceneManager::active_scene() const {
    return world_.scene().name;
}

int SceneManager::active_build_index() const {
    return world_.scene().build_index;
}

}  // namespace rt
