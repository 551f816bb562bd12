/*
 * Answers taps by testing lists of marker nodes and switching other nodes to match. The
 * right-or-wrong judge looks up its lists, nodes and button first, then sends either result
 * through one shared step, so both end alike. The delayed opener tests its markers at the tap
 * only; the sequence it starts does not test them again.
 */
#include "puzzles/judges.h"

#include "audio/Volume.h"
#include "inventory/field_checks.h"
#include "platform/components/button.h"
#include "platform/registry.h"
#include "puzzles/field_rules.h"
#include "puzzles/pattern_lint.h"

namespace game {

namespace {

// The wrong outcome reads the first marker by index, so the list must not be empty.
Fault judgement_fault(const jugetrue& j) {
    return too_short(j.panduantitruelist.size(), 1, "panduantitruelist");
}

}  // namespace

void jugetrue::describe(rt::ClassInfo<jugetrue>& c) {
    c.field("qiantitruelist", &jugetrue::qiantitruelist)
        .field("panduantitruelist", &jugetrue::panduantitruelist)
        .field("Q1", &jugetrue::Q1)
        .field("Q2", &jugetrue::Q2)
        .field("mye", &jugetrue::mye)
        .field("nub", &jugetrue::nub)
        .handler("onbtn", &jugetrue::onbtn)
        .validate(judgement_fault)
        .lint(lint_judge);
}

void jugetrue1::describe(rt::ClassInfo<jugetrue1>& c) {
    c.field("gmo", &jugetrue1::gmo)
        .field("truelist", &jugetrue1::truelist)
        .field("Open", &jugetrue1::Open)
        .handler("onbtn", &jugetrue1::onbtn)
        .handler("Onbtn1", &jugetrue1::Onbtn1);
}

void jugetrue::onbtn() {
    refuse(judgement_fault(*this));
    need_all(qiantitruelist, "qiantitruelist");
    auto judged = need_all(panduantitruelist, "panduantitruelist");
    rt::Node& right = need(Q1, "Q1");
    rt::Node& wrong = need(Q2, "Q2");
    rt::Button* own = node()->get_component<rt::Button>();
    if (!own) throw_field_error("onbtn", "node " + node()->path() + " has no Button");
    // The button is off before mye runs, and nub is read after it, so a callback that changes nub
    // decides the cue.
    auto outcome = [&](rt::Node& shown) {
        shown.set_active(true);
        own->set_enabled(false);
        run_callbacks(mye, node()->path() + ": jugetrue.mye");
        if (nub == 0) return;
        stop_cues(world_ref());
        play_cue(world_ref(), nub);
    };
    // Both tests can pass in one tap: if mye switches marker 0 off during the right outcome while
    // the precondition holds, Q2 is shown as well.
    if (MyPassWordTool::JugeTrue(qiantitruelist) && MyPassWordTool::JugeTrue(panduantitruelist))
        outcome(right);
    // Read the markers afresh: mye may have moved them.
    if (MyPassWordTool::JugeTrue(qiantitruelist) && !judged[0]->active_self()) outcome(wrong);
}

void jugetrue1::onbtn() {
    rt::Node& flipped = need(gmo, "gmo");
    flipped.set_active(!flipped.active_self());
}

void jugetrue1::Onbtn1() {
    // Looked up here although the result is unused, so that a missing node shows up on the tap and
    // not a second later.
    need(Open, "Open");
    if (MyPassWordTool::JugeTrue(truelist)) start_sequence(waitopen(), "waitopen");
}

rt::Sequence jugetrue1::waitopen() {
    co_await rt::wait_seconds(1);
    stop_cues(world_ref());
    play_cue(world_ref(), 45);
    need(Open, "Open").set_active(true);
}

}  // namespace game
