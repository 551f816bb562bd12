#pragma once
// The player's input as every front end hands it to the runtime: presses at pixels of the drawn
// frame, pause and resume, quit; and the event stage of a frame that applies them.

#include <vector>

#include "platform/math.h"

namespace rt {

class AdsOverlay;
class Button;
class DrawList;
class World;
struct View;

struct InputEvent {
    enum class Kind { press, pause, resume, quit };
    Kind kind = Kind::press;
    Vec2 pixel;  // press: in drawn pixels, origin top-left
};

// A player's press at a pixel, in the event stage of a frame: the primary press begins, and the
// button that the topmost picture or label under the pixel leads to gets the tap. Returns that
// button (clicked or not: a disabled one ignores it), or null. The list is the one the frames
// are drawn from: a press in a frame where nothing changed since the draw builds nothing.
Button* press_at(World& world, DrawList& list, const View& view, Vec2 pixel);
// The same with a list of its own.
Button* press_at(World& world, const View& view, Vec2 pixel);

// The event stage of a front end's frame drawn at `pixels` from `list`: the overlay's clock
// moves on, then the events in order: a press that no ad takes reaches the button under it,
// pause and resume pause the world. False when one of them asks to quit.
bool apply_input(World& world, AdsOverlay& overlay, DrawList& list,
                 const std::vector<InputEvent>& events, Vec2 pixels);

}  // namespace rt
