#pragma once
// A plain gate: a tap opens it while every marker is active (an empty list always is).

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "puzzles/puzzle_tool.h"

namespace game {

class my31control : public rt::Behaviour {
public:
    NodeList Truelist;
    NodeList openlist;
    NodeList closelist;

    void Onbtn();

    static void describe(rt::ClassInfo<my31control>& c);
};

}  // namespace game
