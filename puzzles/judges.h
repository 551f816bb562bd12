#pragma once
// Judges: one with a right and a wrong outcome, and one that opens a node a second after a tap
// while its markers hold.

#include "platform/behaviour.h"
#include "platform/callback_list.h"
#include "platform/class_info.h"
#include "puzzles/puzzle_tool.h"

namespace game {

// While the precondition holds: every judgement marker active shows Q1, the first one inactive
// shows Q2; either outcome disables the own button, runs mye and, unless nub is 0, cuts the cue
// source and plays cue nub. A later judgement marker inactive under an active first decides
// nothing.
class jugetrue : public rt::Behaviour {
public:
    NodeList qiantitruelist;     // the precondition
    NodeList panduantitruelist;  // the judgement; at least one marker
    rt::Ref<rt::Node> Q1;
    rt::Ref<rt::Node> Q2;
    rt::CallbackList mye;
    int nub = 0;

    void onbtn();

    static void describe(rt::ClassInfo<jugetrue>& c);
};

class jugetrue1 : public rt::Behaviour {
public:
    rt::Ref<rt::Node> gmo;
    NodeList truelist;
    rt::Ref<rt::Node> Open;

    // Flips gmo.
    void onbtn();
    // While truelist holds: 1 s later (on the own node) the cue source is cut, cue 45 plays and
    // Open is shown. Every such tap starts one more.
    void Onbtn1();

    static void describe(rt::ClassInfo<jugetrue1>& c);

private:
    rt::Sequence waitopen();
};

}  // namespace game
