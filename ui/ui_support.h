#pragma once
// What the screen and panel behaviours share: their error lines and clip playing that names a
// missing player or clip instead of failing the whole handler.

#include <string>

namespace rt {
class AnimationPlayer;
class Behaviour;
}  // namespace rt

namespace game {

// Logs one error line "/Path/To/Node: Class: what".
void report_error(const rt::Behaviour& by, const std::string& what);

// Plays `clip` on `player`. A missing player (the field `field` of `by`) or clip logs one error
// line and returns false.
bool play_clip(const rt::Behaviour& by, rt::AnimationPlayer* player, const std::string& clip,
               const std::string& field);

// True when `player` holds `clip`; otherwise logs the error line play_clip would.
bool has_clip(const rt::Behaviour& by, const rt::AnimationPlayer* player, const std::string& clip,
              const std::string& field);

}  // namespace game
