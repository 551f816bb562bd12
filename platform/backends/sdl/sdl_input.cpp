/*
 * Turns each SDL event into at most one runtime event, appended to the caller's list. Presses are
 * scaled to drawn pixels with the sizes last given to set_sizes(), so those must follow a resize.
 * Window and background events only set flags, and update_pause() folds the flags into one paused
 * state and reports its changes.
 */
#include "platform/backends/sdl/sdl_input.h"

#include <SDL.h>

namespace rt {

void InputMapper::set_sizes(int window_w, int window_h, int pixels_w, int pixels_h) {
    window_ = {static_cast<float>(window_w), static_cast<float>(window_h)};
    pixels_ = {static_cast<float>(pixels_w), static_cast<float>(pixels_h)};
}

void InputMapper::feed(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches come as finger events; SDL's mouse copies of them are left out.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (window_.x <= 0 || window_.y <= 0) break;
            // Mouse positions come in window units: with a window 1280 wide and a frame of 2560
            // pixels, x = 100 becomes 200.
            out.push_back({InputEvent::Kind::press,
                           {static_cast<float>(e.button.x) * pixels_.x / window_.x,
                            static_cast<float>(e.button.y) * pixels_.y / window_.y}});
            break;
        case SDL_FINGERDOWN:
            // Finger positions are fractions of the window, so they need only the pixel size: 0.5
            // of 1280 is 640.
            out.push_back(
                {InputEvent::Kind::press, {e.tfinger.x * pixels_.x, e.tfinger.y * pixels_.y}});
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    break;
                // A minimised window can come back straight to maximised, so both events clear the
                // flag.
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    unfocused_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    unfocused_ = false;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    out.push_back({InputEvent::Kind::quit, {}});
                    break;
                default:
                    break;
            }
            update_pause(out);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            background_ = true;
            update_pause(out);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            update_pause(out);
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.push_back({InputEvent::Kind::quit, {}});
            break;
        default:
            break;
    }
}

void InputMapper::update_pause(std::vector<InputEvent>& out) {
    bool paused = minimised_ || unfocused_ || background_;
    // Reasons overlap: minimising and then losing focus gives one pause, and resume waits until
    // both flags are clear. Repeated events, such as the will and did background pair, add
    // nothing.
    if (paused == paused_) return;
    paused_ = paused;
    out.push_back({paused ? InputEvent::Kind::pause : InputEvent::Kind::resume, {}});
}

}  // namespace rt
