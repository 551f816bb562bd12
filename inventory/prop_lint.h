#pragma once
// escape-lint's rules of the prop and the prop watchers: what their handlers and per-frame
// calls read, and the pictures a prop's slot keeps by name.

namespace rt {
class LintContext;
}

namespace game {

class ChangeItemJuge;
class Props_button;
class jugeitemchange;
class ykj;

void lint_prop(const Props_button& p, rt::LintContext& ctx);
void lint_combination(const ChangeItemJuge& c, rt::LintContext& ctx);
void lint_indicators(const jugeitemchange& j, rt::LintContext& ctx);
void lint_assembly(const ykj& y, rt::LintContext& ctx);

}  // namespace game
