#pragma once
// escape-lint's rules of the keypad and entry code locks: the click arguments within their keys
// and labels, the lists read side by side, and answers that some entry can make.

namespace rt {
class LintContext;
}

namespace game {

class BoxPassword;
class EndPassWord;
class LockPass;
class MyPassword;
class my30control;
class my31cont;
class my35controll;

void lint_box(const BoxPassword& b, rt::LintContext& ctx);
void lint_lock_texts(const LockPass& l, rt::LintContext& ctx);
void lint_digit_buttons(const EndPassWord& e, rt::LintContext& ctx);
void lint_ones_zeros(const my30control& m, rt::LintContext& ctx);
void lint_label_cycles(const my31cont& m, rt::LintContext& ctx);
void lint_key_order(const my35controll& m, rt::LintContext& ctx);
void lint_counters(const MyPassword& m, rt::LintContext& ctx);

}  // namespace game
