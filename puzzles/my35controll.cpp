/*
 * A press lights its key's image, adds the key's index to the entry and tests the entry as a
 * prefix of the answer. With the answer "201", pressing 2 and then 1 gives "21", so Onback darkens
 * the images and clears the entry. Opening depends on the images alone, not on the entry's length.
 */
#include "puzzles/my35controll.h"

#include "inventory/field_checks.h"
#include "platform/registry.h"
#include "puzzles/keypad_lint.h"

namespace game {

void my35controll::describe(rt::ClassInfo<my35controll>& c) {
    c.field("RawimageList", &my35controll::RawimageList)
        .field("PassWord", &my35controll::PassWord)
        .answer()
        .field("_PassWord", &my35controll::_PassWord)
        .field("Mypassword", &my35controll::Mypassword)
        .field("TrueList", &my35controll::TrueList)
        .field("Open", &my35controll::Open)
        .field("Close", &my35controll::Close)
        .handler("Onbtn", &my35controll::Onbtn)
        .handler("Onback", &my35controll::Onback)
        .lint(lint_key_order);
}

void my35controll::on_create() {
    TrueList = RawimageList;
    _PassWord = PassWord;
}

void my35controll::Onbtn(int nub) {
    rt::Node& lit = need(element(RawimageList, nub, "RawimageList"), "RawimageList");
    need_all(RawimageList, "RawimageList");
    need_all(TrueList, "TrueList");
    lit.set_active(true);
    // A two-digit index adds two characters: key 12 extends the entry just as key 1 and then key 2
    // do.
    Mypassword += std::to_string(nub);
    // This must come before the opening test: a wrong key that lights the last dark image would
    // otherwise open the lock.
    if (!Jugepass()) Onback();
    if (MyPassWordTool::JugeTrue(TrueList))
        MyPassWordTool::Instance(world_ref()).MywaitSuccess(Open, Close, 5);
}

bool my35controll::Jugepass() const {
    return Mypassword.size() <= _PassWord.size() &&
           _PassWord.compare(0, Mypassword.size(), Mypassword) == 0;
}

void my35controll::Onback() {
    for (rt::Node* n : need_all(RawimageList, "RawimageList")) n->set_active(false);
    Mypassword.clear();
}

}  // namespace game
