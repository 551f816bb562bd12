#include "inventory/LR_Button.h"

#include "inventory/item_keys.h"
#include "inventory/scene_checks.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/storage/pref_store.h"

namespace game {

void LR_Button::describe(rt::ClassInfo<LR_Button>& c) {
    c.field("mets", &LR_Button::mets)
        .field("m", &LR_Button::m)
        .range(0, kPositions - 1)
        .handler("Left_Right", &LR_Button::Left_Right);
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
    int next = ((m + Move % kPositions) % kPositions + kPositions) % kPositions;
    check_index("mets", m, mets.size());
    check_index("mets", next, mets.size());
    check_ref(mets[m], "mets[" + std::to_string(m) + "]");
    check_ref(mets[next], "mets[" + std::to_string(next) + "]");
    mets[m]->set_active(false);
    m = next;
    mets[m]->set_active(true);
    prefs().set_int(keys::M, m);
}

}  // namespace game
