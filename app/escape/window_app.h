#pragma once
// The game in a window: SDL's window and renderer, the SDL backends, the game host, and the
// frame loop (events, the runtime's frame, drawing, presenting); with --watch, the data watch
// between frames.

#include <memory>
#include <string>
#include <vector>

#include "app/escape/data_watch.h"
#include "app/escape/options.h"
#include "app/host/game_host.h"
#include "platform/backends/common/ads_overlay.h"
#include "platform/backends/sdl/sdl_audio.h"
#include "platform/backends/sdl/sdl_font.h"
#include "platform/backends/sdl/sdl_input.h"
#include "platform/backends/sdl/sdl_pictures.h"
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/backends/sdl/sdl_services.h"
#include "platform/backends/sdl/sdl_window.h"

struct SDL_Surface;

namespace app {

class WindowApp {
public:
    explicit WindowApp(EscapeOptions options);
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    // Opens the window and starts the game; false with *error set to one line.
    bool start(std::string* error);
    // Frames until the window closes (or the screenshot is taken); the exit status.
    int run();

    // One frame up to its showing: events, the runtime's frame, the drawing. False when the
    // window is closing (nothing was drawn).
    bool update(double dt);
    // Shows what update() drew.
    void present();

    GameHost& host() { return *host_; }
    rt::SdlRenderer& renderer() { return *renderer_; }
    rt::SdlAudio& audio() { return *audio_; }
    // Null without --watch, or when watching could not start.
    DataWatch* watch() { return watch_.get(); }
    // What update() drew, drawn again off-screen and read back (the caller frees it); null when
    // SDL cannot.
    SDL_Surface* read_frame();

private:
    void frame(double dt);
    void draw_frame();
    bool save_screenshot();

    EscapeOptions options_;
    rt::SdlWindow window_;
    // Scene loads decode into it and the renderer takes from it: it goes last.
    std::unique_ptr<rt::SdlPictures> pictures_;
    // The window's backends, handed to the host; it goes first (see the destructor).
    std::unique_ptr<rt::SdlAudio> audio_;
    rt::SdlBrowser browser_;
    std::unique_ptr<rt::SdlFont> font_;
    std::unique_ptr<rt::SdlRenderer> renderer_;
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<rt::AdsOverlay> overlay_;
    std::unique_ptr<DataWatch> watch_;
    rt::InputMapper input_;
    std::vector<rt::InputEvent> events_;
    bool running_ = true;
    int status_ = 0;
};

}  // namespace app
