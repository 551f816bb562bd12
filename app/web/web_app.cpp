#include "app/web/web_app.h"

#include <algorithm>
#include <cstdio>

#include "platform/backends/common/save_notice.h"

namespace app {

namespace {

// Where the page's script put the game's data and mounted the app data directory.
constexpr const char* kDataDir = "/data";
constexpr const char* kSaveDir = "/save";
// A frame longer than this (a stall, a tab in the background) counts as this long.
constexpr double kLongestFrame = 0.1;

}  // namespace

WebApp::WebApp() = default;

WebApp::~WebApp() {
    // The world goes first: its audio sources release into the device, and it flushes on quit.
    overlay_.reset();
    host_.reset();
}

bool WebApp::start(std::string* error) {
    HostOptions host;
    host.data_dir = kDataDir;
    host.save_dir = kSaveDir;
    // No threads to load scenes on: a background load is read when it is polled, by the next
    // frame.
    host.headless = true;
    host.threads = false;
    host.log_echo = stderr;
    host.verbose = page_.verbose();
    host.audio = &audio_;
    host.browser = &browser_;
    host.network = &network_;
    host.file_persistence = &saves_;
    host_ = std::make_unique<GameHost>(std::move(host));
    if (!host_->start(error)) return false;
    host_->use_font_metrics(&font_);
    overlay_ = std::make_unique<rt::AdsOverlay>(host_->ads());
    page_.expose(this);
    return true;
}

void WebApp::run() {
    page_.run([this](double dt) { frame(std::min(dt, kLongestFrame)); });
}

void WebApp::frame(double dt) {
    page_.poll_events(events_);
    rt::Vec2 pixels = page_.frame_size();
    rt::World& world = host_->world();
    world.set_screen_size(pixels);
    host_->frame(dt, [&](rt::World& w) {
        rt::apply_input(w, *overlay_, renderer_.draw_list(), events_, pixels);
    });

    renderer_.begin_frame();
    renderer_.draw_world(
        world, rt::View::of(world, static_cast<int>(pixels.x), static_cast<int>(pixels.y)));
    overlay_->draw(renderer_, pixels, world.time().real_time);
    rt::draw_save_notice(renderer_, pixels, world.save_notice());
    renderer_.end_frame();
    if (!shown_) {
        shown_ = true;
        page_.shown();
    }
}

}  // namespace app
