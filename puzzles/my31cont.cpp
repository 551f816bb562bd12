/*
 * Each tap moves one label a step through its own symbols, then joins all the labels anew and
 * compares the result with the answer. The labels' texts carry the state between taps; mypassword
 * is only derived from them. Onback resets the labels without testing or rebuilding the entry.
 */
#include "puzzles/my31cont.h"

#include <algorithm>

#include "inventory/field_checks.h"
#include "platform/registry.h"
#include "puzzles/keypad_lint.h"

namespace game {

void Textcontent::describe(rt::RecordInfo<Textcontent>& r) {
    r.name("Textcontent").field("nub", &Textcontent::nub);
}

void my31cont::describe(rt::ClassInfo<my31cont>& c) {
    c.field("mytextlist", &my31cont::mytextlist)
        .field("mytextcontent", &my31cont::mytextcontent)
        .field("truelist", &my31cont::truelist)
        .field("Open", &my31cont::Open)
        .field("Close", &my31cont::Close)
        .field("mypassword", &my31cont::mypassword)
        .field("password", &my31cont::password)
        .answer()
        .handler("Onbtn", &my31cont::Onbtn)
        .handler("Onback", &my31cont::Onback)
        .lint(lint_label_cycles);
}

void my31cont::Onbtn(int mnub) {
    // All lookups come before the first change, so one that does not return leaves the labels and
    // the entry as they were.
    element(mytextlist, mnub, "mytextlist");
    const auto& symbols = element(mytextcontent, mnub, "mytextcontent").nub;
    auto labels = need_all(mytextlist, "mytextlist");
    need_all(truelist, "truelist");
    mypassword.clear();
    rt::Text& label = *labels[static_cast<std::size_t>(mnub)];
    // The first match counts, so symbols must differ within a list: with A, B, A, C the label
    // would go A, B, A, B and never reach C. An empty list gives end, which keeps front from being
    // called on it.
    auto at = std::find(symbols.begin(), symbols.end(), label.text());
    if (at != symbols.end())
        label.set_text(std::next(at) == symbols.end() ? symbols.front() : *std::next(at));
    for (rt::Text* l : labels) mypassword += l->text();
    if (mypassword == password && MyPassWordTool::JugeTrue(truelist)) {
        log_debug("OK");
        MyPassWordTool::Instance(world_ref()).MywaitSuccess(Open, Close, 5);
    }
}

void my31cont::Onback() {
    // "A" must be among a label's symbols, or Onbtn could not move that label on.
    for (rt::Text* label : need_all(mytextlist, "mytextlist")) label->set_text("A");
}

}  // namespace game
