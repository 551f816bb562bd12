#pragma once
// Keys whose texts are appended to a code, in press order. A wrong key is kept: once the entry
// stops being the start of the answer, only Onback makes the puzzle solvable again.

#include <string>

#include "platform/behaviour.h"
#include "platform/callback_list.h"
#include "platform/class_info.h"
#include "puzzles/puzzle_tool.h"

namespace game {

class ColorButtonPassWord : public rt::Behaviour {
public:
    NodeList Open;
    NodeList Close;
    std::string Result;
    std::string answer;  // the keys since the last Onback
    NodeList istrue;

    // nub: the key's own text.
    void ColorbuttonClick(std::string nub);
    void Onback() { answer.clear(); }

    static void describe(rt::ClassInfo<ColorButtonPassWord>& c);
};

class RLButtonIStrue : public rt::Behaviour {
public:
    NodeList Open;
    NodeList Close;
    NodeList istrue;
    std::string result;
    std::string awnser;  // the keys since the last Onback
    int SE = 0;          // the success cue
    // Runs on the solving tap itself, 0.2 s before the success sequence switches its nodes.
    rt::CallbackList MyEvent;

    void OnbuttonClick(std::string nub);
    void Onback() { awnser.clear(); }

    static void describe(rt::ClassInfo<RLButtonIStrue>& c);
};

}  // namespace game
