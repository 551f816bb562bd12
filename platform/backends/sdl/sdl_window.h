#pragma once
// SDL itself and one window with its renderer, for the window front end; also SDL's clock.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_input.h"
#include "platform/math.h"

struct SDL_Renderer;
struct SDL_Window;

namespace rt {

class SdlWindow {
public:
    SdlWindow() = default;
    // Closes the window and quits SDL, if it was started.
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL (video, events, timer) and SDL_image; false with *error set to one line.
    bool start(std::string* error);
    // Starts SDL if that has not been done and opens a resizable window with a renderer (vsync
    // when the driver has it); false with *error set to one line.
    bool open(const char* title, int width, int height, std::string* error);
    // The renderer and the window go; SDL stays started until the destructor, so that the
    // audio device can close after them.
    void close();

    SDL_Renderer* renderer() const { return renderer_; }
    bool vsync() const { return vsync_; }
    // The drawn frame in pixels, at least 1 x 1.
    Vec2 pixel_size() const;
    // The events since the last call, as the runtime's, for a drawn frame of `pixels`.
    void poll_events(Vec2 pixels, InputMapper& input, std::vector<InputEvent>& events);
    void present();
    // Draws into an off-screen target of the window's pixel size and saves that as a PNG;
    // false with *error set.
    bool save_screenshot(const std::filesystem::path& file, const std::function<void()>& draw,
                         std::string* error);

private:
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
};

// SDL keeps state of its own for every thread that calls it (the error text) and frees it only
// for threads it started: a thread of ours calls this as it ends.
void end_sdl_thread();
// The calling thread yields its core to the others (a background load's, to the frames); the
// threads it starts from now on inherit that (Linux, Android).
void lower_thread_priority();

// SDL's high-resolution counter and its ticks per second.
std::uint64_t performance_counter();
std::uint64_t performance_frequency();
void delay_ms(std::uint32_t ms);

}  // namespace rt
