#pragma once
// SDL's events as the runtime's: a left mouse button or a finger going down is a press at a
// pixel of the drawn frame; minimising, losing focus and the mobile background events pause
// the app, their opposites resume it; closing the window or termination quits.

#include <vector>

#include "platform/backends/common/input.h"
#include "platform/math.h"

union SDL_Event;

namespace rt {

class InputMapper {
public:
    // The window in SDL's window coordinates and the drawn frame in pixels (they differ on
    // high-density screens).
    void set_sizes(int window_w, int window_h, int pixels_w, int pixels_h);
    void feed(const SDL_Event& event, std::vector<InputEvent>& out);
    bool paused() const { return paused_; }

private:
    void update_pause(std::vector<InputEvent>& out);

    Vec2 window_{1280, 720};
    Vec2 pixels_{1280, 720};
    bool minimised_ = false;
    bool unfocused_ = false;
    bool background_ = false;
    bool paused_ = false;
};

}  // namespace rt
