#include "app/escape/window_app.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <future>

#include "app/escape/findings_notice.h"
#include "platform/backends/common/save_notice.h"

namespace app {

namespace {

// A frame longer than this (a stall, a debugger) counts as this long.
constexpr double kLongestFrame = 0.1;
// Pictures decoded ahead are made into textures for this long in each frame (at least one).
constexpr std::chrono::microseconds kUploadsPerFrame{1000};
// Frames never come faster than this: without vsync, or where a driver claims it but does not
// wait (software GL under Xvfb).
constexpr double kFpsWithoutVsync = 60;
constexpr double kFpsWithVsync = 240;

}  // namespace

WindowApp::WindowApp(EscapeOptions options) : options_(std::move(options)) {}

WindowApp::~WindowApp() {
    // The world goes first: its audio sources release into the device, and it flushes on quit.
    watch_.reset();
    overlay_.reset();
    host_.reset();
    renderer_.reset();
    font_.reset();
    window_.close();
    audio_.reset();
    pictures_.reset();
}

bool WindowApp::start(std::string* error) {
    if (!window_.start(error)) return false;
    // Takes the game's first sounds while it starts; the device opens once the window is open.
    audio_ = std::make_unique<rt::SdlAudio>();
    pictures_ = std::make_unique<rt::SdlPictures>();

    HostOptions host;
    host.data_dir = options_.data_dir;
    host.save_dir = options_.save_dir;
    host.scene = options_.scene;
    host.headless = false;
    host.log_echo = stderr;
    host.verbose = options_.verbose;
    host.audio = audio_.get();
    host.browser = &browser_;
    host.pictures = pictures_.get();
    // The game starts (its first scene read, built and its pictures decoded) while the window
    // opens; nothing of the window is touched until both are done. Of SDL it only decodes
    // pictures, which SDL allows on any thread.
    std::string host_error;
    auto starting = std::async(std::launch::async, [&] {
        host_ = std::make_unique<GameHost>(std::move(host));
        bool ok = host_->start(&host_error);
        rt::end_sdl_thread();
        return ok;
    });
    bool opened = window_.open("Escape Room", options_.width, options_.height, error);
    if (opened) {
        font_ = std::make_unique<rt::SdlFont>(options_.font);
        if (!font_->is_open())
            std::fprintf(stderr, "escape: cannot open the font %s; labels are not drawn\n",
                         options_.font.string().c_str());
        renderer_ = std::make_unique<rt::SdlRenderer>(
            window_.renderer(), font_->is_open() ? font_.get() : nullptr, pictures_.get());
    }
    bool started = starting.get();
    if (!opened) return false;
    if (started) {
        host_->scenes().set_switch_gate(
            [this] { return renderer_ && renderer_->uploads_pending(); });
        host_->scenes().set_loading_thread_start(rt::lower_thread_priority);
    }
    if (!started) {
        *error = host_error;
        return false;
    }
    // SDL's parts are started and no other thread calls it: the sound device may open now,
    // beside the frames.
    audio_->open();

    // Labels laid out while the scene loaded get the real advances.
    if (font_->is_open()) host_->use_font_metrics(font_.get());
    overlay_ = std::make_unique<rt::AdsOverlay>(host_->ads());
    if (options_.watch) {
        watch_ = std::make_unique<DataWatch>(*host_, *renderer_, *audio_);
        std::string why;
        // The game plays on without it.
        if (!watch_->start(&why)) {
            host_->world().log().error("--watch: " + why + "; no file is reloaded");
            watch_.reset();
        }
    }
    return true;
}

void WindowApp::frame(double dt) {
    // Between frames, so that a scene reloads as at a restart.
    if (watch_) watch_->update();
    rt::Vec2 pixels = window_.pixel_size();
    window_.poll_events(pixels, input_, events_);
    audio_->update();

    rt::World& world = host_->world();
    // The game's screen: the canvases adapt to it, not to the bars of a letterboxed window.
    world.set_screen_size(rt::Screen::in_window(pixels.x, pixels.y).size);
    host_->frame(dt, [&](rt::World& w) {
        if (!rt::apply_input(w, *overlay_, renderer_->draw_list(), events_, pixels))
            running_ = false;
    });
}

void WindowApp::draw_frame() {
    rt::World& world = host_->world();
    rt::Vec2 pixels = window_.pixel_size();
    renderer_->draw_world(
        world, rt::View::of(world, static_cast<int>(pixels.x), static_cast<int>(pixels.y)));
    overlay_->draw(*renderer_, pixels, world.time().real_time);
    rt::draw_save_notice(*renderer_, pixels, world.save_notice());
    if (watch_) draw_findings(*renderer_, pixels, watch_->notice());
    // What a background load has decoded goes up a little each frame, before the load switches.
    renderer_->upload_decoded(kUploadsPerFrame);
}

bool WindowApp::save_screenshot() {
    std::string error;
    bool ok = window_.save_screenshot(
        options_.screenshot, [&] { draw_frame(); }, &error);
    if (!ok)
        std::fprintf(stderr, "escape: cannot save %s: %s\n", options_.screenshot.string().c_str(),
                     error.c_str());
    return ok;
}

SDL_Surface* WindowApp::read_frame() {
    rt::Vec2 pixels = window_.pixel_size();
    return rt::render_to_surface(window_.renderer(), static_cast<int>(pixels.x),
                                 static_cast<int>(pixels.y), [&] { draw_frame(); });
}

bool WindowApp::update(double dt) {
    frame(dt);
    if (!running_) return false;
    draw_frame();
    return true;
}

void WindowApp::present() {
    window_.present();
}

int WindowApp::run() {
    const double freq = static_cast<double>(rt::performance_frequency());
    std::uint64_t last = rt::performance_counter();
    while (running_) {
        std::uint64_t now = rt::performance_counter();
        double dt = std::min(static_cast<double>(now - last) / freq, kLongestFrame);
        last = now;
        if (!update(dt)) break;
        present();
        if (options_.ready_fd >= 0) {
            // Whoever waits for the first frame may have gone; that is not an error here.
            [[maybe_unused]] auto written = ::write(options_.ready_fd, "1", 1);
            ::close(options_.ready_fd);
            options_.ready_fd = -1;
        }
        if (!options_.screenshot.empty() && host_->world().time().real_time >= options_.after) {
            if (!save_screenshot()) status_ = 1;
            running_ = false;
        }
        double spent = static_cast<double>(rt::performance_counter() - now) / freq;
        double wait = 1 / (window_.vsync() ? kFpsWithVsync : kFpsWithoutVsync) - spent;
        if (wait > 0) rt::delay_ms(static_cast<std::uint32_t>(wait * 1000));
    }
    return status_;
}

}  // namespace app
