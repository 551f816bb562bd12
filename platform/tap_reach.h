#pragma once
// Where a finger reaches a button now, by the front end's hit test: for the game's own aids that
// point at the button to tap. A world without one (a tool that draws nothing) leaves it null.

#include <optional>

#include "platform/math.h"

namespace rt {

class Button;

class TapReach {
public:
    virtual ~TapReach() = default;
    // A world point whose tap reaches the button, or nullopt when nothing of it can be tapped
    // (covered, or not drawn).
    virtual std::optional<Vec2> tap_point(const Button& button) = 0;
    // The button a tap on the middle of `button` reaches instead (what covers it, a view's way
    // out), or null.
    virtual Button* covering(const Button& button) = 0;
};

}  // namespace rt
