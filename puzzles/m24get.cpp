/*
 * Spells an answer from button presses, revealing one picture for each, and starts the success
 * sequence when the entry equals the answer and the markers hold. One text serves as both the
 * picture's index and the piece of code appended.
 */
#include "puzzles/m24get.h"

#include "inventory/field_checks.h"
#include "platform/registry.h"
#include "puzzles/node_steps.h"
#include "puzzles/pattern_lint.h"

namespace game {

void m24get::describe(rt::ClassInfo<m24get>& c) {
    c.field("imagelist", &m24get::imagelist)
        .field("Passnub", &m24get::Passnub)
        .answer()
        .field("Open", &m24get::Open)
        .field("Close", &m24get::Close)
        .field("Truelist", &m24get::Truelist)
        .field("mynub", &m24get::mynub)
        .entry_for({.answer = "Passnub"})
        .handler("Onbtn", &m24get::Onbtn)
        .handler("Onsuccess", &m24get::Onsuccess)
        .handler("Onback", &m24get::Onback)
        .lint(lint_reveal);
}

void m24get::Onbtn(std::string nub) {
    std::optional<int> k = plain_decimal(nub);
    if (!k) throw_field_error("imagelist", "\"" + nub + "\" is not an index written plainly");
    rt::Node& picture = need(element(imagelist, *k, "imagelist"), "imagelist");
    // Checked before the picture is shown or the entry grows, so a fault in the list leaves both
    // unchanged.
    need_all(Truelist, "Truelist");
    picture.set_active(true);
    mynub += nub;
    if (mynub != Passnub) return;
    log_debug("true");
    Onsuccess();
}

void m24get::Onsuccess() {
    // Inactive markers leave the entry complete but unsolved; a further press only makes it
    // longer.
    if (!MyPassWordTool::JugeTrue(Truelist)) {
        log_debug("jugefalse");
        return;
    }
    log_debug("jugetrue");
    start_sequence(own_success(world_ref(), 0.2, Open, Close, 5), "Waitsuccess");
}

void m24get::Onback() {
    // The pictures are gathered before the entry is cleared, so a fault in the list does not leave
    // a half-done reset.
    auto pictures = need_all(imagelist, "imagelist");
    mynub.clear();
    set_active(pictures, false);
}

}  // namespace game
