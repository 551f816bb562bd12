#include "platform/world.h"

#include "platform/node.h"
#include "platform/resources.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/pref_store.h"
#include "platform/world_detail.h"

// Building and taking down a world; the tree, the lifecycle, the frame, sequences and the
// platform facilities have files of their own (world_*.cpp).

namespace rt {

namespace {

WorldConfig checked(WorldConfig config) {
    const char* missing = !config.audio     ? "an audio device"
                          : !config.browser ? "a browser"
                          : !config.network ? "a network backend"
                                            : nullptr;
    if (missing) throw Error(std::string("a world needs ") + missing + ": the host builds them");
    return config;
}

}  // namespace

World::World(WorldConfig config)
    : config_(checked(std::move(config))), scene_(std::make_unique<Scene>()) {
    log_.set_echo(config_.log_echo);
    log_.set_echo_debug(config_.log_echo_debug);
    time_.fixed_step = config_.fixed_step > 0 ? config_.fixed_step : 0.02;
    if (config_.file_persistence)
        files_ = std::make_unique<FileWriter>(log_, *config_.file_persistence);
    else if (config_.files_in_memory)
        files_ = std::make_unique<FileWriter>(log_, FileWriter::InMemory{});
    else
        files_ = std::make_unique<FileWriter>(log_);
    // What a killed run left half-written is junk; the files themselves are whole.
    if (!config_.save_dir.empty()) {
        remove_stale_temporaries(config_.save_dir);
        // A frame's files land as one; a commit a kill cut short is finished before the reads.
        files_->set_journal(config_.save_dir / "save.commit");
        prefs_ = std::make_unique<PrefStore>(*files_, config_.save_dir / "prefs.json", log_);
    }
    resources_ = std::make_unique<Resources>(config_.resources_dir, log_);
    services_.log = &log_;
    services_.audio = config_.audio;
}

World::~World() {
    if (!abandoned_) {
        log_.end_runs();
        flush();
    }
    // Coroutine frames go before the nodes their locals may point at; a handle kept by game code
    // then reads a record without a frame.
    for (auto& rec : sequences_)
        if (rec->handle) rec->handle.destroy();
    for (auto& rec : sequences_) rec->handle = {};
    sequences_.clear();
    // Nodes go first, while the services they may touch on their way out still exist.
    pending_scene_.reset();
    left_scene_.reset();
    scene_.reset();
    persistent_.clear();
}

void World::abandon() {
    abandoned_ = true;
    log_.set_echo(nullptr);
}

PrefStore& World::prefs() {
    if (!prefs_) throw Error("no app data directory: the preference store is not available");
    return *prefs_;
}

WorldObserver& World::add_observer(std::unique_ptr<WorldObserver> observer) {
    if (!observer) throw Error("add_observer: no observer");
    WorldObserver& kept = *observer;
    kept_observers_.push_back(std::move(observer));
    add_observer(kept);
    return kept;
}

void World::log_error_at(Component& c, const char* stage, const char* what) {
    log_.error_from(c, stage, detail::where(c, stage) + ": " + what);
    c.failing_ = true;
}

void World::end_failure(Component& c, const char* stage) {
    log_.end_run(c, stage);
    c.failing_ = log_.has_open_calls(c);
}

}  // namespace rt
