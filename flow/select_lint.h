#pragma once
// escape-lint's rules for the level select.

namespace rt {
class LintContext;
}

namespace game {

class LevelSelect;

void lint_level_select(const LevelSelect& s, rt::LintContext& ctx);

}  // namespace game
