#pragma once
// escape-lint's rule for animation players: clips whose start events start clips that lead back
// to them, which the game cuts with an error.

namespace rt {

class AnimationPlayer;
class LintContext;

void lint_clip_starts(const AnimationPlayer& player, LintContext& ctx);

}  // namespace rt
