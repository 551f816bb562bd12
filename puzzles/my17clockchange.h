#pragma once
// Digit dials shown as labels: a tap shows the next digit, 9 followed by 0; the labels joined
// are the code.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "puzzles/puzzle_tool.h"

namespace rt {
class Text;
}

namespace game {

class my17clockchange : public rt::Behaviour {
public:
    std::vector<rt::Ref<rt::Text>> mytext;  // each showing a digit written plainly
    NodeList TrueList;
    NodeList Open;
    NodeList Close;
    std::string Mynub;  // the answer
    int nub = 0;        // the success cue; 0 stands for 5 and becomes 5 at the first success

    // Logs one error line for a dial whose text is not a number written plainly ("02", "two").
    void Onbtc(int n);
    void Onsuccess();
    // Sets every dial to "0".
    void Onback();

    static void describe(rt::ClassInfo<my17clockchange>& c);
};

}  // namespace game
