#include "app/escape/window_app.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/components/text.h"
#include "platform/node.h"

namespace app {

namespace {

// A frame longer than this (a stall, a debugger) counts as this long.
constexpr double kLongestFrame = 0.1;
// Frames never come faster than this: without vsync, or where a driver claims it but does not
// wait (software GL under Xvfb).
constexpr double kFpsWithoutVsync = 60;
constexpr double kFpsWithVsync = 240;

void mark_labels_dirty(rt::Node& node) {
    for (auto& c : node.components())
        if (auto* t = dynamic_cast<rt::Text*>(c.get())) t->mark_mesh_dirty();
    for (auto& child : node.children()) mark_labels_dirty(*child);
}

}  // namespace

WindowApp::WindowApp(EscapeOptions options) : options_(std::move(options)) {}

WindowApp::~WindowApp() {
    // The world goes first: its audio sources release into the device, and it flushes on quit.
    overlay_.reset();
    host_.reset();
    renderer_.reset();
    font_.reset();
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    if (window_) SDL_DestroyWindow(window_);
    audio_.reset();
    if (sdl_) {
        IMG_Quit();
        SDL_Quit();
    }
}

bool WindowApp::start(std::string* error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        *error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    sdl_ = true;
    IMG_Init(IMG_INIT_PNG);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    window_ = SDL_CreateWindow("Escape Room", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    sdl_renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl_renderer_) sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_renderer_) {
        *error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_renderer_, &info) == 0)
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    font_ = std::make_unique<rt::SdlFont>(options_.font);
    if (!font_->is_open())
        std::fprintf(stderr, "escape: cannot open the font %s; labels are not drawn\n",
                     options_.font.string().c_str());
    renderer_ =
        std::make_unique<rt::SdlRenderer>(sdl_renderer_, font_->is_open() ? font_.get() : nullptr);
    audio_ = std::make_unique<rt::SdlAudio>();

    HostOptions host;
    host.data_dir = options_.data_dir;
    host.save_dir = options_.save_dir;
    host.scene = options_.scene;
    host.headless = false;
    host.log_echo = stderr;
    host.audio = audio_.get();
    host.browser = &browser_;
    host_ = std::make_unique<GameHost>(std::move(host));
    if (!host_->start(error)) return false;

    rt::World& world = host_->world();
    if (font_->is_open()) {
        world.set_font_metrics(font_.get());
        // Labels laid out while the scene loaded get the real advances.
        for (rt::Node* root : world.roots()) mark_labels_dirty(*root);
    }
    overlay_ = std::make_unique<rt::AdsOverlay>(host_->ads());
    return true;
}

rt::Vec2 WindowApp::pixel_size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_renderer_, &w, &h);
    return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

void WindowApp::frame(double dt) {
    rt::Vec2 pixels = pixel_size();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    input_.set_sizes(ww, wh, static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    events_.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input_.feed(e, events_);

    rt::World& world = host_->world();
    world.set_screen_size(pixels);
    host_->frame(dt, [&](rt::World& w) {
        double now = w.time().real_time;
        overlay_->update(now);
        for (const rt::InputEvent& ev : events_) {
            switch (ev.kind) {
                case rt::InputEvent::Kind::press:
                    if (!overlay_->press(ev.pixel, pixels, now))
                        rt::press_at(
                            w,
                            rt::View::of(w, static_cast<int>(pixels.x), static_cast<int>(pixels.y)),
                            ev.pixel);
                    break;
                case rt::InputEvent::Kind::pause:
                    w.set_paused(true);
                    break;
                case rt::InputEvent::Kind::resume:
                    w.set_paused(false);
                    break;
                case rt::InputEvent::Kind::quit:
                    running_ = false;
                    break;
            }
        }
    });
}

void WindowApp::draw_frame() {
    rt::World& world = host_->world();
    rt::Vec2 pixels = pixel_size();
    renderer_->draw_world(
        world, rt::View::of(world, static_cast<int>(pixels.x), static_cast<int>(pixels.y)));
    overlay_->draw(*renderer_, pixels, world.time().real_time);
}

bool WindowApp::save_screenshot() {
    rt::Vec2 pixels = pixel_size();
    SDL_Surface* shot = rt::render_to_surface(sdl_renderer_, static_cast<int>(pixels.x),
                                              static_cast<int>(pixels.y), [&] { draw_frame(); });
    std::string error = shot ? "" : SDL_GetError();
    bool ok = shot && rt::save_png(shot, options_.screenshot, &error);
    if (shot) SDL_FreeSurface(shot);
    if (!ok)
        std::fprintf(stderr, "escape: cannot save %s: %s\n", options_.screenshot.string().c_str(),
                     error.c_str());
    return ok;
}

int WindowApp::run() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (running_) {
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = std::min(static_cast<double>(now - last) / freq, kLongestFrame);
        last = now;
        frame(dt);
        if (!running_) break;
        draw_frame();
        SDL_RenderPresent(sdl_renderer_);
        if (!options_.screenshot.empty() && host_->world().time().real_time >= options_.after) {
            if (!save_screenshot()) status_ = 1;
            running_ = false;
        }
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
        double wait = 1 / (vsync_ ? kFpsWithVsync : kFpsWithoutVsync) - spent;
        if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    return status_;
}

}  // namespace app
