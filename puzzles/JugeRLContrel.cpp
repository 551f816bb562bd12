/*
 * Places the selected prop on a gate and, when both props have gone to the wrong gates, takes them
 * back. OnbuttonClick filters the selection, dims the prop, paints the pictures and sets a marker
 * on a match; Onback undoes this. Progress is kept in the scene, not in a flag: the active state
 * of leftistrue and rightistrue and the tint of the props in Clean tell Onback what has happened.
 * A solved pair is handed to the shared MyPassWordTool.
 */
#include "puzzles/JugeRLContrel.h"

#include "inventory/Props_button.h"
#include "inventory/field_checks.h"
#include "platform/components/image.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "puzzles/field_rules.h"
#include "puzzles/node_steps.h"
#include "puzzles/pattern_lint.h"
#include "puzzles/selected_prop.h"

namespace game {

namespace {

// Covers what Onback indexes without a check of its own: Clean[0], Clean[1] and an OtherList entry
// for each index of List. OtherList may be longer; its extra entries are not hidden.
Fault pair_fault(const JugeRLContrel& j) {
    return first_fault({too_short(j.Clean.size(), 2, "Clean"),
                        too_short(j.OtherList.size(), j.List.size(), "OtherList")});
}

std::vector<rt::Image*> pictures(const NodeList& list) {
    std::vector<rt::Image*> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(&component_of<rt::Image>(list[i], "List[" + std::to_string(i) + "]"));
    return out;
}

}  // namespace

void JugeRLContrel::describe(rt::ClassInfo<JugeRLContrel>& c) {
    c.field("Clean", &JugeRLContrel::Clean)
        .field("itm", &JugeRLContrel::itm)
        .field("List", &JugeRLContrel::List)
        .field("OtherList", &JugeRLContrel::OtherList)
        .field("isTrue", &JugeRLContrel::isTrue)
        .field("leftistrue", &JugeRLContrel::leftistrue)
        .field("rightistrue", &JugeRLContrel::rightistrue)
        .field("lefttexture", &JugeRLContrel::lefttexture)
        .field("righttexture", &JugeRLContrel::righttexture)
        .field("prop", &JugeRLContrel::prop)
        .field("Open", &JugeRLContrel::Open)
        .field("Close", &JugeRLContrel::Close)
        .field("Back", &JugeRLContrel::Back)
        .field("TrueEvent", &JugeRLContrel::TrueEvent)
        .handler("OnbuttonClick", &JugeRLContrel::OnbuttonClick)
        .handler("Onback", &JugeRLContrel::Onback)
        .validate(pair_fault)
        .lint(lint_prop_pair);
}

void JugeRLContrel::OnbuttonClick(std::string name) {
    SelectedProp selected = selected_prop(itm, "itm");
    if (!selected || !selected.is_usable() || !selected.picture()) return;
    auto shown = pictures(List);
    // All nodes are resolved before the first change, so a lookup that throws leaves the prop
    // unspent and the gate untouched.
    rt::Node& marker = need(isTrue, "isTrue");
    rt::Node& left = need(leftistrue, "leftistrue");
    rt::Node& right = need(rightistrue, "rightistrue");

    const std::string& picture = selected.picture()->name();
    rt::Texture* texture = picture == "item10"   ? lefttexture
                           : picture == "item14" ? righttexture
                                                 : nullptr;
    bool placed = picture == "item10" || picture == "item14";
    if (placed) {
        selected.prop->ChangeColor(false);
        for (rt::Image* p : shown) {
            p->node()->set_active(true);
            p->set_texture(texture);
        }
        // With name "item10" and the "item14" prop selected, the pictures show righttexture and
        // the prop is spent, but the marker stays off: a crosswise placement.
        if (name == picture) marker.set_active(true);
    }
    if (left.active_self() && right.active_self())
        MyPassWordTool::Instance(world_ref()).MywaitSuccess(Open, Close, 5);
    // Only a placed prop takes the gate away: another tap must leave it for the right prop.
    if (placed) node()->set_active(false);
}

void JugeRLContrel::Onback() {
    refuse(pair_fault(*this));
    rt::Node& left = need(leftistrue, "leftistrue");
    rt::Node& right = need(rightistrue, "rightistrue");
    std::vector<Props_button*> props;
    std::vector<rt::Image*> tints;
    for (std::size_t i = 0; i < Clean.size(); ++i) {
        std::string field = "Clean[" + std::to_string(i) + "]";
        props.push_back(&prop_on(Clean[i], field));
        tints.push_back(&component_of<rt::Image>(Clean[i], field));
    }
    auto placed = need_all(List, "List");
    auto others = need_all(OtherList, "OtherList");
    auto back = need_all(Back, "Back");
    // One marker set means a prop sits where it belongs, so nothing is given back.
    if (left.active_self() || right.active_self()) return;
    // The tint stands for "already placed". Both of the first two props must be dimmed, so a reset
    // after a single placement does nothing.
    if (!same_tint(tints[0]->color(), kDimmed) || !same_tint(tints[1]->color(), kDimmed)) return;
    for (Props_button* p : props) p->ChangeColor(true);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        placed[i]->set_active(false);
        others[i]->set_active(false);
    }
    set_active(back, true);
}

}  // namespace game
