#pragma once
// An entry of ones and zeros: one key adds "1" or "0", the other adds "0" and moves a marker
// one place back round a ring.

#include <string>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "puzzles/puzzle_tool.h"

namespace game {

class my30control : public rt::Behaviour {
public:
    NodeList mygamelist;  // the ring of position markers
    NodeList truelist;
    NodeList Open;
    NodeList Close;
    std::string password;
    std::string mypassword;  // entered so far

    // Adds "1" for 1, "0" for anything else.
    void Onaddbtn(int nub);
    // Adds "0" and moves the first active marker back one place (from the first to the last).
    void Onendbtn();
    // Clears the entry; the marker stays.
    void onback() { mypassword.clear(); }

    static void describe(rt::ClassInfo<my30control>& c);

private:
    void test();
};

}  // namespace game
