/*
 * Assembles one running game and steps it frame by frame. The constructor settles the save
 * directory and registers the classes; start() then builds the ads SDK, the world, the tap reach
 * and the scene manager in that order, since later ones point to earlier ones. frame(), flush()
 * and use_font_metrics() dereference the world, so they need start() to have built it.
 */
#include "app/host/game_host.h"

#include <cstdlib>

#include "app/host/draw_reach.h"
#include "game/register_game.h"
#include "platform/components/text.h"
#include "platform/node.h"

namespace app {

namespace {

// Visits inactive nodes too, as it never asks for the active flag.
void mark_labels_dirty(rt::Node& node) {
    for (auto& c : node.components())
        if (auto* t = dynamic_cast<rt::Text*>(c.get())) t->mark_mesh_dirty();
    for (auto& child : node.children()) mark_labels_dirty(*child);
}

}  // namespace

// A variable set to an empty text counts as unset: with XDG_DATA_HOME empty and HOME=/home/u the
// result is /home/u/.local/share/escape-room. With neither, it falls back to the temp directory.
std::filesystem::path default_save_dir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "escape-room";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/escape-room";
    return std::filesystem::temp_directory_path() / "escape-room";
}

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {
    if (options_.save_dir.empty()) options_.save_dir = default_save_dir();
    game::register_game(registry_);
    if (options_.extra_classes) options_.extra_classes(registry_);
}

GameHost::~GameHost() {
    // Null when start() failed early or never ran. The world quits while its scenes still exist,
    // and the scene manager goes before the world it refers to.
    if (world_) world_->quit();
    scenes_.reset();
    world_.reset();
}

bool GameHost::start(std::string* error) {
    auto config = rt::load_game_config(options_.data_dir, error);
    if (!config) return false;
    config_ = *config;
    std::string first = options_.scene.empty() ? config_.first_scene : options_.scene;
    // Checked before anything is built, so an unknown scene leaves world_ null.
    if (config_.build_index(first) < 0) {
        if (error) *error = "no scene named \"" + first + "\" in game.json";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(options_.save_dir, ec);

    ads_ = std::make_unique<rt::ads::SimulatedAdsSdk>();
    rt::WorldConfig wc;
    wc.resources_dir = options_.data_dir / "Resources";
    wc.save_dir = options_.save_dir;
    wc.fixed_step = config_.fixed_step;
    wc.registry = &registry_;
    wc.audio = options_.audio;
    wc.browser = options_.browser;
    wc.network = options_.network;
    wc.file_persistence = options_.file_persistence;
    wc.files_in_memory = options_.files_in_memory;
    headless_.fill_in(wc);
    // Set after fill_in(), so the world gets this SDK whatever was filled in.
    wc.ads = ads_.get();
    wc.log_echo = options_.log_echo;
    wc.log_echo_debug = options_.verbose;
    world_ = std::make_unique<rt::World>(wc);
    reach_ = std::make_unique<DrawReach>(*world_);
    world_->set_tap_reach(reach_.get());
    headless_.follow(world_->time());
    scenes_ = std::make_unique<rt::SceneManager>(*world_, registry_, config_, options_.data_dir,
                                                 options_.headless);
    scenes_->set_picture_decoder(options_.pictures);
    scenes_->set_background_seconds(options_.load_seconds);
    scenes_->set_threaded(options_.threads);
    return scenes_->load_now(first, error);
}

rt::HeadlessAudio* GameHost::headless_audio() {
    // The headless device exists either way; null tells the caller that the world plays through
    // another.
    return options_.audio ? nullptr : &headless_.audio;
}

rt::HeadlessBrowser* GameHost::headless_browser() {
    return options_.browser ? nullptr : &headless_.browser;
}

rt::HeadlessNetwork* GameHost::headless_network() {
    return options_.network ? nullptr : &headless_.network;
}

void GameHost::use_font_metrics(const rt::FontMetrics* metrics) {
    world_->set_font_metrics(metrics);
    for (rt::Node* root : world_->roots()) mark_labels_dirty(*root);
}

void GameHost::frame(double dt, const std::function<void(rt::World&)>& events) {
    world_->begin_frame(dt);
    if (events) events(*world_);
    world_->end_frame();
}

void GameHost::flush() {
    world_->flush();
}

}  // namespace app
