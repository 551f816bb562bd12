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

// Finds the sound manager whose cues a scene's behaviours play: the first scene's (a run
// creates it first and keeps it), else the scene's own; null when neither has one.
const Volume* live_sound_manager(const rt::LintContext& ctx);

// Reports an error naming `field` unless cue `cue` lies inside that manager's `oun`.
void check_cue(rt::LintContext& ctx, std::string_view field, long long cue);

}  // namespace game
