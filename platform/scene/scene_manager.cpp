#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "platform/node.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_pieces.h"
#include "platform/values/load_context.h"
#include "platform/world.h"

namespace rt {

namespace {

// Every string of the document that names a picture: the scene's and its behaviours' alike.
void collect_textures(const nlohmann::json& j, Resources& resources, std::vector<Texture*>& out) {
    // The document is searched by value, whatever key a string stands under; object keys are not
    // looked at. A picture named twice is added twice, and prepare removes the repeats.
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (resources.contains(s, ResourceKind::texture)) out.push_back(resources.texture(s));
    } else if (j.is_structured()) {
        for (const auto& e : j) collect_textures(e, resources, out);
    }
}

}  // namespace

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
    // The loading thread uses this object, the registry and the resources, so it has to finish
    // before they go. Dropping loads_ would not ensure that, because a caller may still share an
    // AsyncLoad and keep its future alive.
    for (auto& l : loads_)
        // A load with no thread of its own (the web has none) has nothing to wait for.
        if (l->preparing_.valid() &&
            l->preparing_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
            l->preparing_.wait();
    // Cleared only if they still point here, so that a manager or hook set later is left in place.
    if (world_.scenes() == this) world_.set_scene_manager(nullptr);
    if (world_.frame_hook() == this) world_.set_frame_hook(nullptr);
}

void SceneManager::on_begin_frame() {
    world_.guarded("scene loading", [&] { poll(); });
}

void SceneManager::on_end_frame() {
    world_.guarded("scene loading", [&] { switch_released(); });
}

std::future<PreparedScene> SceneManager::prepare(const std::string& name, bool background) {
    auto path = data_dir_ / "scenes" / (name + ".json");
    std::string file = "scenes/" + name + ".json";
    int build_index = config_.build_index(name);
    // Only what may be read from another thread: the registry and the resources never change
    // under it, and the resources make their objects under a lock.
    auto policy = threaded_ ? std::launch::async : std::launch::deferred;
    // A deferred load runs on the thread that waits for it: the main thread.
    std::function<void()> start = threaded_ && background ? thread_start_ : nullptr;
    return std::async(
        policy, [this, path, file, name, build_index, start, &resources = world_.resources()] {
            if (start) start();
            // Unreadable or not JSON: the load fails at once. The document goes with this thread.
            nlohmann::json doc = read_scene_json(path, file);
            auto pieces = expand_pieces(doc, file, data_dir_, registry_, resources);
            PreparedScene out;
            try {
                out.scene = build_scene(doc, file, registry_, resources, nullptr, &pieces.origins);
                out.scene->pieces = std::move(pieces.files);
                out.scene->name = name;
                out.scene->build_index = build_index;
            } catch (...) {
                out.error = std::current_exception();
                return out;
            }
            if (pictures_) {
                std::vector<Texture*> textures;
                collect_textures(doc, resources, textures);
                std::sort(textures.begin(), textures.end());
                textures.erase(std::unique(textures.begin(), textures.end()), textures.end());
                pictures_->decode(textures);
            }
            return out;
        });
}

void SceneManager::switch_to(PreparedScene prepared) {
    // Thrown before the world is touched, so a scene that did not build leaves the current one
    // running.
    if (prepared.error) std::rethrow_exception(prepared.error);
    world_.switch_scene(std::move(prepared.scene));
}

bool SceneManager::load(const std::string& name) {
    return load(name, nullptr);
}

bool SceneManager::load(const std::string& name, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what;
        else
            world_.log().error(what + "; the current scene stays");
        return false;
    };
    if (config_.build_index(name) < 0) return fail("no scene named \"" + name + "\" in game.json");
    try {
        // Made on a thread of its own all the same, so that the document's memory never mixes
        // with the main thread's.
        switch_to(prepare(name, false).get());
        return true;
    } catch (const LoadError& e) {
        return fail(e.what());
    }
}

bool SceneManager::load_now(const std::string& name, std::string* error) {
    if (!load(name, error)) return false;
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
    load->preparing_ = prepare(name, true);
    loads_.push_back(load);
    return load;
}

void SceneManager::poll() {
    // A held load that only the manager still holds can never be released: its scene is freed,
    // once no thread is building it (one never begun, without threads, is never built).
    std::erase_if(loads_, [](const std::shared_ptr<AsyncLoad>& l) {
        return l.use_count() == 1 && !l->released_ &&
               (!l->preparing_.valid() ||
                l->preparing_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout);
    });
    for (auto& l : loads_) {
        if (l->ready_ || l->failed_ || !l->preparing_.valid()) continue;
        bool finished =
            wait_for_background_
                ? world_.time().real_time + 1e-9 >= l->started_ + background_seconds_
                : l->preparing_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!finished) continue;
        try {
            l->prepared_ = l->preparing_.get();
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
        if (gate_ && l->gated_frames_ < kMostGatedFrames && gate_()) {
            // Asked at the start of a frame and at its end: one frame counts once.
            if (l->gated_at_ != world_.time().frame) ++l->gated_frames_;
            l->gated_at_ = world_.time().frame;
            continue;
        }
        l->switched_ = true;
        try {
            switch_to(std::move(l->prepared_));
        } catch (const LoadError& e) {
            world_.log().error(std::string(e.what()) + "; the current scene stays");
        }
        break;
    }
    std::erase_if(loads_, [](auto& l) { return l->switched_ || l->failed_; });
}

// The reference points into the world's current scene, so copy the name if it is needed after a
// switch.
const std::string& SceneManager::active_scene() const {
    return world_.scene().name;
}

int SceneManager::active_build_index() const {
    return world_.scene().build_index;
}

}  // namespace rt
