/*
 * Starts SDL, opens a window with its renderer, and wraps the events, presenting, screenshots,
 * thread and clock calls the program needs. open calls start itself; polling, measuring,
 * presenting and screenshots need an open that succeeded. Whatever holds textures of the renderer
 * has to be gone before close.
 */
#include "platform/backends/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/backends/sdl/sdl_renderer.h"

namespace rt {

// The window and renderer go first, as SDL_Quit shuts down the video system they belong to.
SdlWindow::~SdlWindow() {
    close();
    if (started_) {
        IMG_Quit();
        SDL_Quit();
    }
}

bool SdlWindow::start(std::string* error) {
    if (started_) return true;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        *error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    // Set only once SDL_Init has succeeded, so the destructor does not quit what never started.
    started_ = true;
    IMG_Init(IMG_INIT_PNG);
    // SDL reads this hint when a texture is created, so it is set before there are any; "1" asks
    // for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // The game is laid out for landscape; a phone is asked to keep it so.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    return true;
}

bool SdlWindow::open(const char* title, int width, int height, std::string* error) {
    if (!start(error)) return false;
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    // The window stays open on this path; close or the destructor destroys it.
    if (!renderer_) {
        *error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    // What the renderer reports, not what was asked for: the software fallback is requested
    // without vsync.
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
}

// The pointers are nulled so that a second call, such as the destructor's, does nothing.
void SdlWindow::close() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
}

Vec2 SdlWindow::pixel_size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // At least 1 by 1, even if SDL reports no size, so callers can divide by it.
    return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

void SdlWindow::poll_events(Vec2 pixels, InputMapper& input, std::vector<InputEvent>& events) {
    int ww = 0, wh = 0;
    // On a high-density display a window of 1280 by 720 may have 2560 by 1440 pixels, so the
    // mapper is given both sizes.
    SDL_GetWindowSize(window_, &ww, &wh);
    input.set_sizes(ww, wh, static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    events.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.feed(e, events);
}

void SdlWindow::present() {
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::save_screenshot(const std::filesystem::path& file,
                                const std::function<void()>& draw, std::string* error) {
    Vec2 pixels = pixel_size();
    SDL_Surface* shot =
        render_to_surface(renderer_, static_cast<int>(pixels.x), static_cast<int>(pixels.y), draw);
    *error = shot ? "" : SDL_GetError();
    bool ok = shot && save_png(shot, file, error);
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

// SDL cleans up its thread-local data only for threads it started itself. Others call this after
// their last SDL call.
void end_sdl_thread() {
    SDL_TLSCleanup();
}

void lower_thread_priority() {
    // Lowering never needs a right the process may lack; a refusal only costs the error text.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
    // Even a refused priority can leave error text in thread-local storage, so it is let go here.
    end_sdl_thread();
}

std::uint64_t performance_counter() {
    return SDL_GetPerformanceCounter();
}

std::uint64_t performance_frequency() {
    return SDL_GetPerformanceFrequency();
}

void delay_ms(std::uint32_t ms) {
    SDL_Delay(ms);
}

}  // namespace rt
