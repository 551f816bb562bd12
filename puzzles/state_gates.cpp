/*
 * Reads the active flags of marker nodes on a click and switches other nodes, or picks a callback
 * list, by what it finds. The describe functions bind fields and handlers to the names they are
 * known by outside the code, so renaming a string there breaks whatever refers to it. In each
 * handler the nodes to be changed are looked up before the first flag changes.
 */
#include "puzzles/state_gates.h"

#include <algorithm>

#include "audio/Volume.h"
#include "inventory/field_checks.h"
#include "platform/components/button.h"
#include "platform/registry.h"
#include "puzzles/node_steps.h"

namespace game {

void jugetrue3::describe(rt::ClassInfo<jugetrue3>& c) {
    c.field("istrue", &jugetrue3::istrue)
        .field("obj", &jugetrue3::obj)
        .handler("Onbtn", &jugetrue3::Onbtn);
}

void trueopen::describe(rt::ClassInfo<trueopen>& c) {
    c.field("istrue", &trueopen::istrue)
        .field("Open", &trueopen::Open)
        .handler("Onbtn", &trueopen::Onbtn);
}

void jugeOPen::describe(rt::ClassInfo<jugeOPen>& c) {
    c.field("istrue", &jugeOPen::istrue)
        .field("open", &jugeOPen::open)
        .handler("Onbtn", &jugeOPen::Onbtn);
}

void backtwo::describe(rt::ClassInfo<backtwo>& c) {
    c.field("Close", &backtwo::Close)
        .field("istrue", &backtwo::istrue)
        .handler("ONbuttoncl", &backtwo::ONbuttoncl);
}

void BACKscp::describe(rt::ClassInfo<BACKscp>& c) {
    c.field("Close", &BACKscp::Close)
        .field("istrue", &BACKscp::istrue)
        .handler("ONbuttoncl", &BACKscp::ONbuttoncl);
}

void Onmyback::describe(rt::ClassInfo<Onmyback>& c) {
    c.field("guotrue", &Onmyback::guotrue)
        .field("guoicetrue", &Onmyback::guoicetrue)
        .field("guoicefalse", &Onmyback::guoicefalse)
        .field("myguotrue", &Onmyback::myguotrue)
        .field("mygicetrue", &Onmyback::mygicetrue)
        .field("endtrue", &Onmyback::endtrue)
        .handler("onbtn", &Onmyback::onbtn);
}

void changeChoice::describe(rt::ClassInfo<changeChoice>& c) {
    c.field("myinitemevent", &changeChoice::myinitemevent)
        .field("myouttemevent", &changeChoice::myouttemevent)
        .field("initem11", &changeChoice::initem11)
        .handler("Onbtn", &changeChoice::Onbtn);
}

void changestate::describe(rt::ClassInfo<changestate>& c) {
    c.field("a", &changestate::a)
        .field("b", &changestate::b)
        .field("even", &changestate::even)
        .handler("Onbtn", &changestate::Onbtn);
}

void jugemats3active::describe(rt::ClassInfo<jugemats3active>& c) {
    c.field("mats3", &jugemats3active::mats3)
        .field("mats4", &jugemats3active::mats4)
        .handler("OnbackButtonClick", &jugemats3active::OnbackButtonClick);
}

void jugetrue3::Onbtn() {
    // The marker's own flag counts: one that is active under an inactive parent still shows obj.
    bool active = need(istrue, "istrue").active_self();
    need(obj, "obj").set_active(active);
}

void trueopen::Onbtn() {
    bool active = need(istrue, "istrue").active_self();
    // Looked up whether or not the marker is active, so the check on Open does not depend on how
    // far the player is.
    rt::Node& shown = need(Open, "Open");
    if (active) shown.set_active(true);
}

void jugeOPen::Onbtn() {
    auto shown = need_all(open, "open");
    // An empty istrue passes, so a gate without markers plays the cue and opens on every click.
    if (!MyPassWordTool::JugeTrue(istrue)) return;
    play_cue(world_ref(), 29);
    set_active(shown, true);
}

bool backtwo::jugeTrue() const {
    auto markers = need_all(istrue, "istrue");
    return std::any_of(markers.begin(), markers.end(),
                       [](rt::Node* n) { return n->active_self(); });
}

void backtwo::ONbuttoncl() {
    auto closed = need_all(Close, "Close");
    // jugeTrue() is evaluated before any node changes, so a marker that is itself in Close is read
    // in its old state. With one of two markers active it gives true, and Close is set inactive.
    set_active(closed, !jugeTrue());
}

void BACKscp::ONbuttoncl() {
    auto closed = need_all(Close, "Close");
    // The marker is read first here too: one listed in its own Close would flip on every click.
    set_active(closed, !need(istrue, "istrue").active_self());
}

void Onmyback::onbtn() {
    // The returned lists are dropped: these calls check all three before anything changes, because
    // the helpers below look each list up again only when its turn comes.
    need_all(guotrue, "guotrue");
    need_all(guoicetrue, "guoicetrue");
    need_all(guoicefalse, "guoicefalse");
    rt::Node& guo = need(myguotrue, "myguotrue");
    rt::Node& ice = need(mygicetrue, "mygicetrue");
    rt::Node& end = need(endtrue, "endtrue");
    // Captures by reference, so every call reads the flags as they are at that moment. If guotrue
    // holds the mygicetrue node, showing it in the first block makes the second test true within
    // the same click.
    auto markers = [&](bool g, bool i, bool e) {
        return guo.active_self() == g && ice.active_self() == i && end.active_self() == e;
    };
    // Each test reads the markers as the one before left them.
    if (markers(true, false, false)) {
        // Hiding comes before showing, so a node shared by two stage lists ends active.
        allfalse(guoicetrue);
        allfalse(guoicefalse);
        alltrue(guotrue);
    }
    if (markers(true, true, false)) {
        allfalse(guotrue);
        allfalse(guoicefalse);
        alltrue(guoicetrue);
    }
    if (markers(true, true, true)) {
        allfalse(guotrue);
        allfalse(guoicetrue);
        alltrue(guoicefalse);
    }
}

void Onmyback::allfalse(const NodeList& gameObjects) {
    set_active(need_all(gameObjects, "gameObjects"), false);
}

void Onmyback::alltrue(const NodeList& gameObjects) {
    set_active(need_all(gameObjects, "gameObjects"), true);
}

void changeChoice::Onbtn() {
    // One reading selects both the list and the name passed with it, so the two cannot disagree.
    bool inside = need(initem11, "initem11").active_self();
    run_callbacks(inside ? myinitemevent : myouttemevent,
                  node()->path() +
                      (inside ? ": changeChoice.myinitemevent" : ": changeChoice.myouttemevent"));
}

void changestate::on_first_activation() {
    // Appends to the clicks the button already has and needs a Button on this same node. Were
    // Onbtn also wired to that button by other means, each click would swap twice and end where it
    // began.
    node()->component<rt::Button>().on_click().append(this, &changestate::Onbtn,
                                                      "changestate.Onbtn");
}

void changestate::Onbtn() {
    rt::Node& first = need(a, "a");
    rt::Node& second = need(b, "b");
    // Only the flag of a decides; that of b is overwritten. Both active gives a off and b on, both
    // inactive gives a on and b off, so two distinct nodes always leave here with exactly one
    // active. The callbacks in even run last and see the swapped state.
    bool swap_to_b = first.active_self();
    first.set_active(!swap_to_b);
    second.set_active(swap_to_b);
    run_callbacks(even, node()->path() + ": changestate.even");
}

void jugemats3active::OnbackButtonClick() {
    bool active = need(mats3, "mats3").active_self();
    rt::Node& hidden = need(mats4, "mats4");
    // Works one way only: with mats3 inactive, mats4 stays as it is and is not shown again.
    if (active) hidden.set_active(false);
}

}  // namespace game
