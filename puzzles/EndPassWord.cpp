/*
 * Steps one button's digit per tap and compares the joined labels with reslut. The code is read
 * from the labels, while nub runs one digit ahead of them, so Onback has to reset both.
 */
#include "puzzles/EndPassWord.h"

#include "audio/Volume.h"
#include "inventory/field_checks.h"
#include "platform/components/text.h"
#include "platform/registry.h"
#include "puzzles/keypad_lint.h"

namespace game {

void EndPassWord::describe(rt::ClassInfo<EndPassWord>& c) {
    c.field("Open", &EndPassWord::Open)
        .field("close", &EndPassWord::close)
        .field("nub", &EndPassWord::nub)
        .field("buttonlist", &EndPassWord::buttonlist)
        .field("reslut", &EndPassWord::reslut)
        .answer()
        .field("IsTrue", &EndPassWord::IsTrue)
        .handler("OnbuttonClick", &EndPassWord::OnbuttonClick)
        .handler("Onback", &EndPassWord::Onback)
        .lint(lint_digit_buttons);
}

std::vector<rt::Text*> EndPassWord::labels() const {
    std::vector<rt::Text*> out;
    for (std::size_t i = 0; i < buttonlist.size(); ++i)
        out.push_back(
            &component_of<rt::Text>(buttonlist[i], "buttonlist[" + std::to_string(i) + "]"));
    return out;
}

void EndPassWord::OnbuttonClick(int n) {
    element(buttonlist, n, "buttonlist");
    int& digit = element(nub, n, "nub");
    auto shown = labels();
    need_all(IsTrue, "IsTrue");
    play_cue(world_ref(), 12);
    if (digit > 9) digit = 0;
    // The digit is shown first and then advanced: after "9" the entry holds 10, which the next tap
    // turns into 0.
    shown[static_cast<std::size_t>(n)]->set_text(std::to_string(digit++));
    std::string code;
    // Labels "3", "" and "7" join to "37", so an untapped button leaves no gap.
    for (rt::Text* label : shown) code += label->text();
    if (code == reslut && MyPassWordTool::JugeTrue(IsTrue))
        MyPassWordTool::Instance(world_ref()).MywaitSuccess(Open, close, 5);
}

void EndPassWord::Onback() {
    auto shown = labels();
    // nub is indexed by button below; entries beyond the last button keep their value.
    need_size(nub.size(), shown.size(), "nub");
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i]->set_text("");
        nub[i] = 0;
    }
}

}  // namespace game
