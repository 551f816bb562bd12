/*
 * Shows the marker of a clicked piece and, once all markers are active, passes the node lists and
 * the cue to the success sequence. The markers' active flags are the only record of progress kept
 * here.
 */
#include "inventory/Props15True.h"

#include "audio/cue_checks.h"
#include "inventory/field_checks.h"
#include "inventory/success_sequence.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace game {

void Props15True::describe(rt::ClassInfo<Props15True>& c) {
    c.field("Open", &Props15True::Open)
        .field("Close", &Props15True::Close)
        .field("istrue", &Props15True::istrue)
        .field("SEnub", &Props15True::SEnub)
        .handler("OnbtnClick", &Props15True::OnbtnClick)
        .lint([](const Props15True& p, rt::LintContext& ctx) {
            ctx.check_indices("OnbtnClick", {{"istrue", p.istrue.size()}});
            check_cue(ctx, "SEnub", p.SEnub);
        });
}

void Props15True::OnbtnClick(int n) {
    rt::Ref<rt::Node>& piece = element(istrue, n, "istrue");
    // All three lists are checked before the marker changes.
    need_each(istrue, "istrue");
    need_each(Open, "Open");
    need_each(Close, "Close");
    piece->set_active(true);
    if (all_active(istrue)) start_success(*this, Open, Close, SEnub);
}

}  // namespace game
