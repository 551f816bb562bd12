/*
 * Steps a label through the strings in mytext, with page as the index of the one shown. Activation
 * hides the buttons, and the first one also puts up page 0; each ChangeText call then moves one
 * page on. The call that runs past the last page starts the Waitstart sequence, which ends the
 * panel after a delay of mytime seconds. A missing reference is logged where it is met, and the
 * closing sequence carries on regardless.
 */
#include "ui/ChangeSize.h"

#include <limits>

#include "audio/Volume.h"
#include "platform/components/animation_player.h"
#include "platform/components/text.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "ui/ui_support.h"

namespace game {

void ChangeSize::describe(rt::ClassInfo<ChangeSize>& c) {
    c.field("time", &ChangeSize::time)
        .field("mytext", &ChangeSize::mytext)
        .field("usechangeText", &ChangeSize::usechangeText)
        .field("page", &ChangeSize::page)
        .field("MygameObject", &ChangeSize::MygameObject)
        .field("buttonlist", &ChangeSize::buttonlist)
        .field("mytime", &ChangeSize::mytime)
        .field("anim", &ChangeSize::anim)
        .handler("ChangeText", &ChangeSize::ChangeText)
        .lint([](const ChangeSize& c, rt::LintContext& ctx) {
            if (c.mytext.empty()) ctx.error("mytext", "has no pages: the panel shows at least one");
            ctx.need(c.usechangeText, "usechangeText", "the pages are shown there");
            ctx.need(c.MygameObject, "MygameObject", "it is hidden when the pages are done");
            ctx.need_each(c.buttonlist, "buttonlist", "it is shown when the pages are done");
            // The pages turn without their clips; the panel still finishes.
            ctx.check_clip(c.anim.get(), "mycolor", "anim", rt::Severity::warning);
            ctx.check_clip(c.anim.get(), "mycolor1", "anim", rt::Severity::warning);
        });
}

// An empty list passes, and the search stops at the first gap, so several gaps give one report.
bool ChangeSize::buttons_set() const {
    for (std::size_t i = 0; i < buttonlist.size(); ++i) {
        if (!buttonlist[i]) {
            report_error(*this, "buttonlist[" + std::to_string(i) + "] is not set");
            return false;
        }
    }
    return true;
}

void ChangeSize::on_activate() {
    // The loop below dereferences every entry, so one gap leaves all the buttons as they were.
    if (!buttons_set()) return;
    for (auto& b : buttonlist) b->set_active(false);
}

void ChangeSize::on_first_activation() {
    page = 0;
    if (mytext.empty()) return report_error(*this, "mytext has no pages");
    if (!usechangeText) return report_error(*this, "usechangeText is not set");
    usechangeText->set_text(mytext[0]);
}

void ChangeSize::ChangeText() {
    // Held at the largest int, since adding one there would overflow.
    int next = page < std::numeric_limits<int>::max() ? page + 1 : page;
    // With three pages, page 2 gives next 3 and the panel closes; an empty mytext closes at the
    // first call. The cast keeps the comparison signed: as unsigned, a negative next would count
    // as huge and end up here.
    if (next >= static_cast<int>(mytext.size())) {
        page = next;
        start_sequence(Waitstart(mytime), "Waitstart");
        return;
    }
    if (next < 0)
        return report_error(*this, "page " + std::to_string(page) + " is before the first");
    if (!usechangeText) return report_error(*this, "usechangeText is not set");
    // Stored only after the checks, so a refused call leaves page where it was.
    page = next;
    usechangeText->set_text(mytext[page]);
    play_clip(*this, anim.get(), "mycolor", "anim");
}

rt::Sequence ChangeSize::Waitstart(float seconds) {
    // A missing clip or sound manager is reported; the panel still finishes.
    play_clip(*this, anim.get(), "mycolor1", "anim");
    if (Volume* manager = Volume::volume(world_ref()).get(); manager && manager->sound)
        stop_cues(world_ref());
    else
        report_error(*this, "no sound manager with a cue source to stop");
    // The panel and the buttons are tested after the wait, as they stand by then.
    co_await rt::wait_seconds(seconds);
    if (MygameObject)
        MygameObject->set_active(false);
    else
        report_error(*this, "MygameObject is not set");
    // Show the buttons that are there, so that the player is not left without a way on.
    buttons_set();
    for (auto& b : buttonlist)
        if (b) b->set_active(true);
}

}  // namespace game
