#pragma once
// escape-lint's rules of the dial locks: the nodes their opening switches, the click arguments
// within their wheels, and answers that some setting of the wheels can show.

namespace rt {
class LintContext;
}

namespace game {

class Arrow_password;
class Letter_pass;
class Matrix_password;
class Password;

void lint_arrows(const Arrow_password& a, rt::LintContext& ctx);
void lint_letters(const Letter_pass& l, rt::LintContext& ctx);
void lint_picture_wheels(const Password& p, rt::LintContext& ctx);
void lint_matrix(const Matrix_password& m, rt::LintContext& ctx);

}  // namespace game
