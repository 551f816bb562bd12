/*
 * Collects pressed key numbers in anwser and judges them once JugeTrue accepts the marks. A wrong
 * order restores the keys and empties the entry; a right one keeps it, so on_frame leaves the
 * marks alone.
 */
#include "puzzles/BoxPassword.h"

#include "inventory/field_checks.h"
#include "platform/registry.h"
#include "puzzles/keypad_lint.h"

namespace game {

void BoxPassword::describe(rt::ClassInfo<BoxPassword>& c) {
    c.field("Texture", &BoxPassword::Texture)
        .field("istrue", &BoxPassword::istrue)
        .field("ButtonList", &BoxPassword::ButtonList)
        .field("Open", &BoxPassword::Open)
        .field("Close", &BoxPassword::Close)
        .field("result", &BoxPassword::result)
        .answer()
        .field("anwser", &BoxPassword::anwser)
        // on_frame asks only whether it is empty, which no wrong entry is.
        .entry_for({.answer = "result"})
        .handler("OnbuttonClick", &BoxPassword::OnbuttonClick)
        .handler("Onback", &BoxPassword::Onback)
        .lint(lint_box);
}

BoxPassword::Keys BoxPassword::keys() const {
    Keys k{need_all(Texture, "Texture"), need_all(ButtonList, "ButtonList")};
    // restore walks the marks and uses the same index for the keys, so there must be no fewer keys
    // than marks.
    need_size(k.keys.size(), k.marks.size(), "ButtonList");
    return k;
}

void BoxPassword::restore(const Keys& k) {
    for (std::size_t i = 0; i < k.marks.size(); ++i) {
        k.marks[i]->set_active(false);
        k.keys[i]->set_active(true);
    }
}

void BoxPassword::on_frame() {
    // This is how Onback takes effect: it only clears the entry, and the next frame puts the keys
    // back.
    if (anwser.empty()) restore(keys());
}

void BoxPassword::OnbuttonClick(int nub) {
    element(Texture, nub, "Texture");
    Keys k = keys();
    rt::Node& marker = need(istrue, "istrue");
    k.marks[static_cast<std::size_t>(nub)]->set_active(true);
    anwser += std::to_string(nub);
    if (!MyPassWordTool::JugeTrue(Texture)) return;
    // Pressing 2, 0, 1 gives "201". With the marker inactive, even the right order is treated as
    // wrong.
    if (marker.active_self() && anwser == result) {
        MyPassWordTool::Instance(world_ref()).MywaitSuccess(Open, Close, 5);
        return;
    }
    restore(k);
    anwser.clear();
}

}  // namespace game
