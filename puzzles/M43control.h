#pragma once
// Groups that show one child at a time: a tap moves a group's first active child on by one,
// the last to the first.

#include "platform/behaviour.h"
#include "platform/class_info.h"
#include "puzzles/puzzle_tool.h"

namespace game {

class M43control : public rt::Behaviour {
public:
    NodeList gamelist;  // the groups; their children are the states
    NodeList TrueList;
    NodeList Open;
    NodeList Close;
    NodeList beginlist;  // shown by onback

    // A group with no active child stays as it is.
    void Onbtn(int n);
    // Hides every child of every group, then shows beginlist.
    void onback();

    static void describe(rt::ClassInfo<M43control>& c);
};

}  // namespace game
