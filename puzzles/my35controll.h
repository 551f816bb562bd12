#pragma once
// Keys pressed in order, tested at every press: a wrong key darkens every key image and the
// entry starts again; the lock opens when every key image is lit.

#include <string>

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "puzzles/puzzle_tool.h"

namespace game {

class my35controll : public rt::Behaviour {
public:
    NodeList RawimageList;  // the lit image of each key
    std::string PassWord;
    std::string _PassWord;   // PassWord's characters, copied on creation
    std::string Mypassword;  // entered so far
    NodeList TrueList;       // made RawimageList on creation, whatever the scene sets
    NodeList Open;
    NodeList Close;

    void on_create() override;
    void Onbtn(int nub);
    // True while the entry is a prefix of the answer. An entry longer than the answer is not.
    bool Jugepass() const;
    void Onback();

    static void describe(rt::ClassInfo<my35controll>& c);
};

}  // namespace game
