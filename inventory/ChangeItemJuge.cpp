/*
 * Opens nodes when the selected prop and the picture on the node's own image fit a condition. A
 * pass checks the references, reads the marker's parent and both pictures, collects the wanted
 * states in a NodeSwitches and applies them last. istrue carries the outcome into the next frame,
 * where a false value hides the conditions' nodes before the matching starts.
 */
#include "inventory/ChangeItemJuge.h"

#include "inventory/Props_button.h"
#include "inventory/field_checks.h"
#include "inventory/node_switches.h"
#include "inventory/prop_lint.h"
#include "inventory/prop_reading.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace game {

void Condition::describe(rt::RecordInfo<Condition>& r) {
    r.name("Condition")
        .field("NeedTexture", &Condition::NeedTexture)
        .field("NeeditmP", &Condition::NeeditmP)
        .field("OpenObj", &Condition::OpenObj);
}

void ChangeItemJuge::describe(rt::ClassInfo<ChangeItemJuge>& c) {
    c.field("MyCondition", &ChangeItemJuge::MyCondition)
        .field("PropXXtexture", &ChangeItemJuge::PropXXtexture)
        .field("itm", &ChangeItemJuge::itm)
        .field("istrue", &ChangeItemJuge::istrue)
        .lint(lint_combination);
}

void ChangeItemJuge::on_frame() {
    need(itm, "itm");
    // All conditions are checked before anything is changed, so a dead reference in the last one
    // cannot leave the earlier ones half applied.
    for (std::size_t i = 0; i < MyCondition.size(); ++i) {
        auto field = [i](const char* member) {
            return [i, member] { return "MyCondition[" + std::to_string(i) + "]." + member; };
        };
        need_each(MyCondition[i].NeeditmP, field("NeeditmP"));
        need_each(MyCondition[i].OpenObj, field("OpenObj"));
    }
    PropXXtexture = node()->component<rt::Image>().texture();
    const Props_button* selected = prop_under(*itm);
    rt::Texture* picture = current_picture(selected);
    // The prop shown in the view is not a partner of itself.
    bool candidate = selected && itm->active_self() && picture && picture != PropXXtexture;

    // The last needed prop examined decides istrue; what an earlier match opened stays open
    // until a frame starts with istrue cleared. Only the net change of the pass is applied.
    NodeSwitches switches;
    if (!istrue)
        for (auto& condition : MyCondition)
            for (auto& n : condition.OpenObj) switches.set_active(*n, false);
    bool outcome = istrue;
    for (auto& condition : MyCondition)
        for (rt::Texture* needed : condition.NeedTexture) {
            if (needed != PropXXtexture) continue;
            for (auto& prop : condition.NeeditmP) {
                // Each name overwrites the outcome. With NeeditmP {A, B} and A selected, A opens
                // the nodes and B then leaves false; the next frame asks for hidden, then shown
                // again, and apply touches nothing. A null selected makes candidate false, so it
                // is not dereferenced here.
                outcome = candidate && selected->node()->name() == prop->name();
                if (outcome)
                    for (auto& n : condition.OpenObj) switches.set_active(*n, true);
            }
        }
    switches.apply([this](rt::Node& opened) { log_debug(opened.name()); });
    istrue = outcome;
}

}  // namespace game
