#pragma once
// escape-lint's checks of sound cues: the cue list holds every cue the game plays by number, and
// a cue configured in a scene lies inside the list of the sound manager that will play it.

#include <string_view>

namespace rt {
class LintContext;
}

namespace game {

class Volume;

// The highest cue the game plays by a fixed number is 45.
inline constexpr int kCueCount = 46;

// The sound manager a scene's behaviours reach, and whose cues they play: the first scene's,
// which a run creates first and keeps, else the scene's own; null when neither holds one.
const Volume* live_sound_manager(const rt::LintContext& ctx);

// Cue `cue` of the field `field` is inside that manager's `oun`; an error naming it otherwise.
void check_cue(rt::LintContext& ctx, std::string_view field, long long cue);

}  // namespace game
