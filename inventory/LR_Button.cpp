/*
 * Steps one shown item round a ring of four and stores the position on each step. The first
 * activation takes the position from the preference store and falls back to 0 with an error line
 * when it is out of range. Left_Right relies on m, and so on that check, to find the item to hide.
 */
#include "inventory/LR_Button.h"

#include "inventory/field_checks.h"
#include "inventory/item_keys.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/storage/pref_store.h"

namespace game {

void LR_Button::describe(rt::ClassInfo<LR_Button>& c) {
    c.field("mets", &LR_Button::mets)
        .field("m", &LR_Button::m)
        .range(0, kPositions - 1)
        .handler("Left_Right", &LR_Button::Left_Right)
        .lint([](const LR_Button& l, rt::LintContext& ctx) {
            if (l.mets.size() < kPositions)
                ctx.error("mets", "holds " + std::to_string(l.mets.size()) +
                                      " items; the selector steps round four positions");
            else if (l.mets.size() > kPositions)
                ctx.warning("mets", "holds " + std::to_string(l.mets.size()) +
                                        " items; only the first four are shown");
            for (std::size_t k = 0; k < l.mets.size() && k < kPositions; ++k)
                ctx.need(l.mets[k], "mets[" + std::to_string(k) + "]", "a position shows it");
        });
}

void LR_Button::on_first_activation() {
    // The items' own flags come from the scene or its restore; only the position is read.
    int stored = prefs().get_int(keys::M);
    if (stored >= 0 && stored < kPositions) {
        m = stored;
        return;
    }
    m = 0;
    log_error(node()->path() + ": LR_Button: the stored " + keys::M + " " + std::to_string(stored) +
              " is outside 0.." + std::to_string(kPositions - 1) + "; starting at 0");
}

void LR_Button::Left_Right(int Move) {
    // The remainder of a negative number is negative in C++, so kPositions is added before the
    // last one: from 0, a Move of -1 gives -1, then 3. Reducing Move first keeps the sum from
    // overflowing.
    int next = ((m + Move % kPositions) % kPositions + kPositions) % kPositions;
    auto item = [this](int k) -> rt::Node& {
        return need(element(mets, k, "mets"), [k] { return "mets[" + std::to_string(k) + "]"; });
    };
    rt::Node& shown = item(m);
    rt::Node& next_item = item(next);
    // Hiding comes first because a Move of 0 or 4 makes both the same node, which must end up
    // shown.
    shown.set_active(false);
    m = next;
    next_item.set_active(true);
    prefs().set_int(keys::M, m);
}

}  // namespace game
