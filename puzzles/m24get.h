#pragma once
// Reveal buttons spelling an answer in press order: each press shows its picture and appends
// its text. A wrong press is kept: only Onback makes the puzzle solvable again. The success
// steps are the puzzle's own, on its node.

#include <string>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "puzzles/puzzle_tool.h"

namespace game {

class m24get : public rt::Behaviour {
public:
    NodeList imagelist;  // button k shows node k
    std::string Passnub;
    NodeList Open;
    NodeList Close;
    NodeList Truelist;
    std::string mynub;  // the presses since the last Onback

    // nub: the decimal index of the button's picture, written plainly ("2", never "02").
    void Onbtn(std::string nub);
    void Onsuccess();
    // Clears the entry and hides every picture.
    void Onback();

    static void describe(rt::ClassInfo<m24get>& c);
};

}  // namespace game
