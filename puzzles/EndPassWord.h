#pragma once
// Digit buttons: each tap shows the button's next digit, 0 to 9 and round again; the labels
// joined are the code.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "puzzles/puzzle_tool.h"

namespace rt {
class Text;
}

namespace game {

class EndPassWord : public rt::Behaviour {
public:
    NodeList Open;
    NodeList close;
    std::vector<int> nub;  // the digit each button's next tap shows
    NodeList buttonlist;   // each with a Text on its node
    std::string reslut;
    NodeList IsTrue;

    void OnbuttonClick(int n);
    // Empties every label, so a button adds nothing to the code until it is tapped.
    void Onback();

    static void describe(rt::ClassInfo<EndPassWord>& c);

private:
    std::vector<rt::Text*> labels() const;
};

}  // namespace game
