#pragma once
// What the screen and panel behaviours share: their error lines and clip playing that names a
// missing player or clip instead of failing the whole handler.

#include <string>

namespace rt {
class AnimationPlayer;
class Behaviour;
}  // namespace rt

namespace game {

// One error line "/Path/To/Node: Class: what".
void report_error(const rt::Behaviour& by, const std::string& what);

// Plays `clip` on `player`; a missing player (the field `field` of `by`) or clip is one error
// line and false.
bool play_clip(const rt::Behaviour& by, rt::AnimationPlayer* player, const std::string& clip,
               const std::string& field);

// True when `player` holds `clip`; otherwise one error line as play_clip writes it.
bool has_clip(const rt::Behaviour& by, const rt::AnimationPlayer* player, const std::string& clip,
              const std::string& field);

}  // namespace game
