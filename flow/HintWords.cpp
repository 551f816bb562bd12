/*
 * Registers both texts and warns only when neither is filled in, since a node may carry just the
 * nudge or just the direction.
 */
#include "flow/HintWords.h"

#include "platform/lint/lint_context.h"
#include "platform/registry.h"

namespace game {

void HintWords::describe(rt::ClassInfo<HintWords>& c) {
    c.field("nudge", &HintWords::nudge)
        .field("direction", &HintWords::direction)
        .lint([](const HintWords& w, rt::LintContext& ctx) {
            if (w.nudge.empty() && w.direction.empty())
                ctx.warning("nudge", "and direction are both empty: these words say nothing");
        });
}

}  // namespace game
