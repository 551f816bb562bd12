/*
 * Collects key texts into a code and starts the shared success steps when the whole entry equals
 * the answer and every marker holds. Both classes work alike: a key first checks the marker list,
 * sounds, is appended, and only then is the entry compared. The second class also takes its
 * success cue from a field and runs callbacks.
 */
#include "puzzles/key_codes.h"

#include "audio/Volume.h"
#include "inventory/field_checks.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "puzzles/pattern_lint.h"

namespace game {

void ColorButtonPassWord::describe(rt::ClassInfo<ColorButtonPassWord>& c) {
    c.field("Open", &ColorButtonPassWord::Open)
        .field("Close", &ColorButtonPassWord::Close)
        .field("Result", &ColorButtonPassWord::Result)
        .answer()
        .field("answer", &ColorButtonPassWord::answer)
        .entry_for({.answer = "Result"})
        .field("istrue", &ColorButtonPassWord::istrue)
        .handler("ColorbuttonClick", &ColorButtonPassWord::ColorbuttonClick)
        .handler("Onback", &ColorButtonPassWord::Onback)
        .lint(lint_colour_keys);
}

void RLButtonIStrue::describe(rt::ClassInfo<RLButtonIStrue>& c) {
    c.field("Open", &RLButtonIStrue::Open)
        .field("Close", &RLButtonIStrue::Close)
        .field("istrue", &RLButtonIStrue::istrue)
        .field("result", &RLButtonIStrue::result)
        .answer()
        .field("awnser", &RLButtonIStrue::awnser)
        .entry_for({.answer = "result"})
        .field("SE", &RLButtonIStrue::SE)
        .field("MyEvent", &RLButtonIStrue::MyEvent)
        .handler("OnbuttonClick", &RLButtonIStrue::OnbuttonClick)
        .handler("Onback", &RLButtonIStrue::Onback)
        .lint(lint_side_keys);
}

void ColorButtonPassWord::ColorbuttonClick(std::string nub) {
    // Checked before the cue and the append, so a fault in the list leaves the entry as it was.
    need_all(istrue, "istrue");
    play_cue(world_ref(), 12);
    answer += nub;
    // The whole entry is compared, and only on a key press: for "12" the keys "1" and "2" match,
    // while one more "1" makes "121". Markers that become active after the last key do not open
    // the lock by themselves.
    if (MyPassWordTool::JugeTrue(istrue) && answer == Result)
        MyPassWordTool::Instance(world_ref()).MywaitSuccess(Open, Close, 5);
}

void RLButtonIStrue::OnbuttonClick(std::string nub) {
    need_all(istrue, "istrue");
    play_cue(world_ref(), 12);
    awnser += nub;
    // A match does not clear the entry here, so the next key lengthens it past the answer.
    if (MyPassWordTool::JugeTrue(istrue) && awnser == result) {
        MyPassWordTool::Instance(world_ref()).MywaitSuccess(Open, Close, SE);
        run_callbacks(MyEvent, node()->path() + ": RLButtonIStrue.MyEvent");
    }
}

}  // namespace game
