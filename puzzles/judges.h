#pragma once
// Judges: one with a right and a wrong outcome, and one that opens a node a second after a tap
// while its markers hold.

#include "platform/behaviour.h"
#include "platform/callback_list.h"
#include "platform/class_info.h"
#include "puzzles/puzzle_tool.h"

namespace game {

// While the precondition holds, a tap judges: with every judgement marker active it shows Q1,
// with the first one inactive Q2. Either outcome disables its own button, runs mye and, unless
// nub is 0, cuts the cue source and plays cue nub. A later marker inactive under an active
// first decides nothing.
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
    // While truelist holds, waits 1 s on its own node, then cuts the cue source, plays cue 45
    // and shows Open. Every such tap starts one more wait.
    void Onbtn1();

    static void describe(rt::ClassInfo<jugetrue1>& c);

private:
    rt::Sequence waitopen();
};

}  // namespace game
