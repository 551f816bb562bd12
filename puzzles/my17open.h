#pragma once
// Images toggled on and off; solved when every TrueList marker is active and no FalseList one.

#include "platform/behaviour.h"
#include "platform/callback_list.h"
#include "platform/class_info.h"
#include "puzzles/puzzle_tool.h"

namespace game {

class my17open : public rt::Behaviour {
public:
    // The scene's entries, then the children of its own node (added on first activation).
    NodeList imagelist;
    NodeList TrueList;
    NodeList FalseList;
    NodeList Open;
    NodeList Close;
    rt::CallbackList myevent;  // on the solving tap, 0.2 s before the nodes switch

    void on_first_activation() override;

    void Onbtn(int nub);
    void Onback();

    static void describe(rt::ClassInfo<my17open>& c);
};

}  // namespace game
