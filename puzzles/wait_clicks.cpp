/*
 * Turns clicks into short timed sequences. A handler that waits only starts its sequence and
 * returns; the sequence then looks its nodes up after the wait, so it acts on the references as
 * they stand at that time. ChangeColor is the exception and acts at once.
 */
#include "puzzles/wait_clicks.h"

#include <cstdio>
#include <cstdlib>

#include "audio/Volume.h"
#include "inventory/field_checks.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/lint/lint_context.h"
#include "platform/registry.h"

namespace game {

void WaitOpen::describe(rt::ClassInfo<WaitOpen>& c) {
    c.field("open", &WaitOpen::open)
        .handler("OnMyButton", &WaitOpen::OnMyButton)
        .handler("ChangeColor", &WaitOpen::ChangeColor)
        .lint([](const WaitOpen& w, rt::LintContext& ctx) {
            ctx.need_each(w.open, "open", "the click switches it");
            // Image and Button are asked for only where ChangeColor is called, because OnMyButton
            // uses neither.
            if (!ctx.calls("ChangeColor").empty()) {
                ctx.need_own<rt::Image>("ChangeColor makes it transparent");
                ctx.need_own<rt::Button>("ChangeColor stops its clicks");
            }
        });
}

void WaitPS6::describe(rt::ClassInfo<WaitPS6>& c) {
    c.field("OpenList", &WaitPS6::OpenList)
        .handler("onCLick", &WaitPS6::onCLick)
        .lint([](const WaitPS6& w, rt::LintContext& ctx) {
            ctx.need(w.OpenList, "OpenList", "the click shows it");
        });
}

void waitOPenlist::describe(rt::ClassInfo<waitOPenlist>& c) {
    c.field("waittime", &waitOPenlist::waittime)
        .field("waitlist", &waitOPenlist::waitlist)
        .shows()
        .handler("OnClick", &waitOPenlist::OnClick)
        // Only its click starts the wait: a kill in the wait loses it.
        .opens_when([](const waitOPenlist&) {
            return std::vector<rt::OpenNeed>{{"its OnClick", "OnClick"}};
        })
        .lint([](const waitOPenlist& w, rt::LintContext& ctx) {
            ctx.need(w.waitlist, "waitlist", "the click shows it");
        });
}

void buttonsechange::describe(rt::ClassInfo<buttonsechange>& c) {
    c.handler("Onbt", &buttonsechange::Onbt);
}

void WaitOpen::OnMyButton(bool istrue) {
    start_sequence(mywaitopen(istrue), "mywaitopen");
}

rt::Sequence WaitOpen::mywaitopen(bool istrue) {
    co_await rt::wait_seconds(0.5);
    // istrue is a by-value parameter and so lives in the coroutine's frame through the wait.
    for (rt::Node* n : need_all(open, "open")) n->set_active(istrue);
}

void WaitOpen::ChangeColor() {
    auto& image = node()->component<rt::Image>();
    auto& button = node()->component<rt::Button>();
    // Only the looks and the clicks go; the node stays active. Deactivating it instead would end a
    // mywaitopen still waiting on it, and the list would never switch.
    image.set_color({1, 1, 1, 0});
    button.set_enabled(false);
}

void WaitPS6::onCLick() {
    start_sequence(waitopen(), "waitopen");
}

rt::Sequence WaitPS6::waitopen() {
    co_await rt::wait_seconds(0.2);
    need(OpenList, "OpenList").set_active(true);
}

namespace {

// The float's shortest decimal as a double: 0.3 in a scene file waits 0.3 s, where the float's
// own value, a little above, would wait one frame more.
double seconds(float f) {
    // The fewest digits that read back as the float (what std::to_chars gives, where the
    // library has it for floats).
    char text[32];
    // For 0.3f one digit gives "0.3", which reads back as the same float, so the result is the
    // double 0.3. For 0.25f one digit gives "0.2", which does not, and the second pass stops at
    // "0.25". Nine digits are enough for any finite float, so the loop needs no failure case.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(text, nullptr) == f) break;
    }
    return std::strtod(text, nullptr);
}

}  // namespace

void waitOPenlist::OnClick() {
    start_sequence(mywaitfun(), "mywaitfun");
}

rt::Sequence waitOPenlist::mywaitfun() {
    // waittime is read once, as the wait begins; changing it later does not move a wait under way.
    co_await rt::wait_seconds(seconds(waittime));
    need(waitlist, "waitlist").set_active(true);
}

void buttonsechange::Onbt() {
    start_sequence(waitse(), "waitse");
}

rt::Sequence buttonsechange::waitse() {
    play_cue(world_ref(), 32);
    co_await rt::wait_seconds(0.5);
    // The stop must come before cue 31, because it cuts the whole cue source and would silence the
    // new cue as well.
    stop_cues(world_ref());
    play_cue(world_ref(), 31);
}

}  // namespace game
