#pragma once
// escape-lint's rules of the colour, sequence and picture-swap puzzles and the gates: the click
// arguments within their lists, answers the wired keys can enter, success cues, and the
// pictures the restore must find again.

namespace rt {
class LintContext;
}

namespace game {

class ColorButtonPassWord;
class IchangeImage;
class JugeRLContrel;
class M43control;
class PictureFrames;
class RLButtonIStrue;
class changeImage;
class jugetrue;
class m13changetexture;
class m24get;
class my13color;
class my17clockchange;
class my17open;

void lint_colour_keys(const ColorButtonPassWord& p, rt::LintContext& ctx);
void lint_side_keys(const RLButtonIStrue& p, rt::LintContext& ctx);
void lint_colour_tiles(const my13color& p, rt::LintContext& ctx);
void lint_groups(const M43control& p, rt::LintContext& ctx);
void lint_toggles(const my17open& p, rt::LintContext& ctx);
void lint_dials(const my17clockchange& p, rt::LintContext& ctx);
void lint_picture_tiles(const m13changetexture& p, rt::LintContext& ctx);
void lint_reveal(const m24get& p, rt::LintContext& ctx);
void lint_frames(const PictureFrames& p, rt::LintContext& ctx);
void lint_face_wheels(const IchangeImage& p, rt::LintContext& ctx);
void lint_stepper(const changeImage& p, rt::LintContext& ctx);
void lint_judge(const jugetrue& p, rt::LintContext& ctx);
void lint_prop_pair(const JugeRLContrel& p, rt::LintContext& ctx);

}  // namespace game
