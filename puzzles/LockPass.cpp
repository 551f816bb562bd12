/*
 * Each tap puts a wheel's next symbol on its face, then reads every label's text back and compares
 * the joined text with result. The code entered thus lives in the labels, while a wheel's number
 * only tells which symbol comes next. On a match with istrue active, the Open and Close lists go
 * to the MyPassWordTool singleton, which runs on a node of its own.
 */
#include "puzzles/LockPass.h"

#include "audio/Volume.h"
#include "inventory/field_checks.h"
#include "platform/registry.h"
#include "puzzles/keypad_lint.h"

namespace game {

void LockText::describe(rt::RecordInfo<LockText>& r) {
    r.name("LockText")
        .field("text", &LockText::text)
        .field("nub", &LockText::nub)
        .field("number", &LockText::number);
}

void LockPass::describe(rt::ClassInfo<LockPass>& c) {
    c.field("Open", &LockPass::Open)
        .field("Close", &LockPass::Close)
        .field("istrue", &LockPass::istrue)
        .field("MytextList", &LockPass::MytextList)
        .field("MyLockText", &LockPass::MyLockText)
        .field("result", &LockPass::result)
        .answer()
        .field("awnser", &LockPass::awnser)
        .handler("OnbuttonClick", &LockPass::OnbuttonClick)
        .handler("Onback", &LockPass::Onback)
        .lint(lint_lock_texts);
}

void LockPass::OnbuttonClick(int num) {
    LockText& wheel = element(MyLockText, num, "MyLockText");
    std::string field = "MyLockText[" + std::to_string(num) + "]";
    rt::Text& face = need(wheel.text, field + ".text");
    need_size(wheel.nub.size(), 1, field + ".nub");
    auto labels = need_all(MytextList, "MytextList");
    rt::Node& marker = need(istrue, "istrue");
    play_cue(world_ref(), 12);
    // From the first symbol again after the last, or from a scene's index outside the symbols.
    if (wheel.number < 0 || wheel.number >= static_cast<int>(wheel.nub.size())) wheel.number = 0;
    // number is left one past the symbol shown: with three symbols the taps show 0, 1 and 2,
    // number then stands at 3, and the next tap wraps it to 0.
    face.set_text(wheel.nub[static_cast<std::size_t>(wheel.number++)]);
    for (rt::Text* label : labels) awnser += label->text();
    // A success keeps the entry: the next tap makes it longer than the answer.
    if (awnser == result && marker.active_self()) {
        MyPassWordTool::Instance(world_ref()).MywaitSuccess(Open, Close, 5);
        return;
    }
    awnser.clear();
}

void LockPass::Onback() {
    auto labels = need_all(MytextList, "MytextList");
    // The loop indexes the wheels by label, so a MyLockText shorter than the labels must be caught
    // before any label changes.
    need_size(MyLockText.size(), labels.size(), "MyLockText");
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i]->set_text("W");
        MyLockText[i].number = 0;
    }
}

}  // namespace game
