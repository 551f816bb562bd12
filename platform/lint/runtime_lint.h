#pragma once
// escape-lint's rules for the runtime's own components: clips whose start events start clips
// that lead back to them, which the game cuts with an error, and labels set past their size.

namespace rt {

class AnimationPlayer;
class LintContext;
class Text;

void lint_clip_starts(const AnimationPlayer& player, LintContext& ctx);
void lint_label_calls(const Text& label, LintContext& ctx);

}  // namespace rt
