/*
 * Both keys append one digit to the same entry and then run the same test, which compares the
 * whole entry with the answer. Neither key drops earlier digits, so an entry that has left or
 * outgrown the answer can match again only after onback has cleared it.
 */
#include "puzzles/my30control.h"

#include "inventory/field_checks.h"
#include "platform/registry.h"
#include "puzzles/keypad_lint.h"

namespace game {

void my30control::describe(rt::ClassInfo<my30control>& c) {
    c.field("mygamelist", &my30control::mygamelist)
        .field("truelist", &my30control::truelist)
        .field("Open", &my30control::Open)
        .field("Close", &my30control::Close)
        .field("password", &my30control::password)
        .answer()
        .field("mypassword", &my30control::mypassword)
        .entry_for({.answer = "password"})
        .handler("Onaddbtn", &my30control::Onaddbtn)
        .handler("Onendbtn", &my30control::Onendbtn)
        .handler("onback", &my30control::onback)
        .lint(lint_ones_zeros);
}

void my30control::Onaddbtn(int nub) {
    need_all(truelist, "truelist");
    mypassword += nub == 1 ? "1" : "0";
    test();
}

void my30control::Onendbtn() {
    auto ring = need_all(mygamelist, "mygamelist");
    need_all(truelist, "truelist");
    mypassword += "0";
    // The break keeps the marker to one step. In a ring of three with node 0 active, node 2 is
    // lit; going on, the loop would find it active and move it to 1.
    for (std::size_t i = 0; i < ring.size(); ++i) {
        if (!ring[i]->active_self()) continue;
        ring[i]->set_active(false);
        ring[i == 0 ? ring.size() - 1 : i - 1]->set_active(true);
        break;
    }
    test();
}

void my30control::test() {
    if (MyPassWordTool::JugeTrue(truelist) && password == mypassword)
        MyPassWordTool::Instance(world_ref()).MywaitSuccess(Open, Close, 32);
}

}  // namespace game
