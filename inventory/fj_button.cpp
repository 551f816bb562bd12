/*
 * Hooks a one-time switch of scene nodes onto the button of the prop on the same node. First
 * activation reads the prop's slot number and appends OnProps to the clicks only while the store
 * has no place for the prop. The first click then applies the flags and takes the callback off
 * again.
 */
#include "inventory/fj_button.h"

#include "inventory/Props_button.h"
#include "inventory/field_checks.h"
#include "inventory/prop_slot_keys.h"
#include "platform/components/button.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/storage/pref_store.h"

namespace game {

void fj_button::describe(rt::ClassInfo<fj_button>& c) {
    c.field("raw", &fj_button::raw)
        .field("t", &fj_button::t)
        .handler("OnProps", &fj_button::OnProps)
        .lint([](const fj_button& f, rt::LintContext& ctx) {
            ctx.need_own<Props_button>("its keys are the prop's slot");
            ctx.need_own<rt::Button>("the side effects come with the prop's first pick-up click");
            // Spare flags pass: with 2 nodes and 3 flags, t[2] is never read.
            if (f.t.size() < f.raw.size())
                ctx.error("t", "holds " + std::to_string(f.t.size()) + " flags for " +
                                   std::to_string(f.raw.size()) + " nodes of raw");
            ctx.need_each(f.raw, "raw", "the pick-up switches it");
        });
}

void fj_button::on_first_activation() {
    // A prop restored into the bar was picked up in an earlier run: its side effects are in the
    // saved scene already.
    int slot = node()->component<Props_button>().savenu;
    if (prefs().get_int(keys::save(slot)) == 0)
        node()->component<rt::Button>().on_click().append(this, &fj_button::OnProps,
                                                          "fj_button.OnProps");
}

void fj_button::OnProps() {
    // Both checks come before the loop, so a missing node or a short t throws with no node
    // switched and the callback still attached.
    need_each(raw, "raw");
    need_size(t.size(), raw.size(), "t");
    for (std::size_t k = 0; k < raw.size(); ++k) raw[k]->set_active(t[k]);
    node()->component<rt::Button>().on_click().remove(this, &fj_button::OnProps);
}

}  // namespace game
