#pragma once
// escape-lint's rules of the level's save: the prop list, the places outside the level root, and
// the pictures the restore must find again by name.

namespace rt {
class LintContext;
}

namespace game {

class AutomaticSave;
class JsonArchiveControl;
class LevelControl;

void lint_archive(const JsonArchiveControl& archive, rt::LintContext& ctx);
void lint_level(const LevelControl& level, rt::LintContext& ctx);
void lint_repick(const AutomaticSave& save, rt::LintContext& ctx);

}  // namespace game
