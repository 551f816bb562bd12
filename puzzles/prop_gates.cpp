/*
 * Two gates that react to a tap with one of two named props selected, while their m18true node is
 * active. One prop is accepted: its nodes are shown, myactive is hidden and the prop is used up.
 * The other is only shown as a try and stays unused. m33juge accepts Props1_3 and my31juge accepts
 * Props1_1, and each onback takes the picture of a failed try away again.
 */
#include "puzzles/prop_gates.h"

#include "audio/Volume.h"
#include "inventory/Props_button.h"
#include "inventory/field_checks.h"
#include "platform/registry.h"
#include "puzzles/node_steps.h"
#include "puzzles/selected_prop.h"

namespace game {

namespace {

// Returns the selected prop while the gate reacts; none otherwise.
SelectedProp tried_prop(const rt::Ref<rt::Node>& itm, const rt::Ref<rt::Node>& m18true) {
    rt::Node& ready = need(m18true, "m18true");
    // The selection is looked up even while the gate is not ready. The empty SelectedProp returned
    // then matches no name, so Onbutc changes nothing.
    SelectedProp selected = selected_prop(itm, "itm");
    return ready.active_self() ? selected : SelectedProp{};
}

bool named(const SelectedProp& selected, std::string_view name) {
    // The selection is tested first because node() may be used only when there is one.
    return selected && selected.node().name() == name;
}

// Plays cue 38 and shows the nodes that tell what was tried.
void show_try(rt::World& world, const std::vector<rt::Node*>& shown) {
    play_cue(world, 38);
    set_active(shown, true);
}

// Takes the prop: shows `shown`, hides `hidden` and uses the prop up.
void accept(rt::World& world, const SelectedProp& selected, const std::vector<rt::Node*>& shown,
            rt::Node& hidden) {
    show_try(world, shown);
    hidden.set_active(false);
    selected.prop->Onback();
}

}  // namespace

void m33juge::describe(rt::ClassInfo<m33juge>& c) {
    c.field("itm", &m33juge::itm)
        .field("item1obj", &m33juge::item1obj)
        .field("item3obj", &m33juge::item3obj)
        .field("item3back", &m33juge::item3back)
        .field("truegameobj", &m33juge::truegameobj)
        .field("ture33", &m33juge::ture33)
        .field("myactive", &m33juge::myactive)
        .field("m18true", &m33juge::m18true)
        .handler("Onbutc", &m33juge::Onbutc)
        .handler("onback", &m33juge::onback);
}

void my31juge::describe(rt::ClassInfo<my31juge>& c) {
    c.field("myactive", &my31juge::myactive)
        .field("itm", &my31juge::itm)
        .field("item1obj", &my31juge::item1obj)
        .field("item3obj", &my31juge::item3obj)
        .field("m18true", &my31juge::m18true)
        .field("mytruegameobj", &my31juge::mytruegameobj)
        .handler("Onbutc", &my31juge::Onbutc)
        .handler("onback", &my31juge::onback);
}

void m33juge::Onbutc() {
    SelectedProp selected = tried_prop(itm, m18true);
    // Every node is resolved before either name is tested, so a tap needs all these fields set,
    // whichever prop is selected.
    rt::Node& one = need(item1obj, "item1obj");
    rt::Node& three = need(item3obj, "item3obj");
    rt::Node& back = need(item3back, "item3back");
    rt::Node& solved = need(truegameobj, "truegameobj");
    rt::Node& hidden = need(myactive, "myactive");
    // Both props show item3back; only Props1_3 also shows truegameobj and is used up.
    if (named(selected, "Props1_1")) show_try(world_ref(), {&back, &one});
    if (named(selected, "Props1_3"))
        accept(world_ref(), selected, {&back, &three, &solved}, hidden);
}

void m33juge::onback() {
    rt::Node& one = need(item1obj, "item1obj");
    rt::Node& three = need(item3obj, "item3obj");
    rt::Node& back = need(item3back, "item3back");
    rt::Node& keep = need(ture33, "ture33");
    // The back stays while item3obj or ture33 is active, so resetting after Props1_3 was accepted
    // hides only item1obj.
    if (!three.active_self() && !keep.active_self()) back.set_active(false);
    one.set_active(false);
}

void my31juge::Onbutc() {
    SelectedProp selected = tried_prop(itm, m18true);
    rt::Node& one = need(item1obj, "item1obj");
    rt::Node& three = need(item3obj, "item3obj");
    rt::Node& solved = need(mytruegameobj, "mytruegameobj");
    rt::Node& hidden = need(myactive, "myactive");
    // The reverse of m33juge: Props1_1 is taken here, and Props1_3 only shows item3obj.
    if (named(selected, "Props1_1")) accept(world_ref(), selected, {&one, &solved}, hidden);
    if (named(selected, "Props1_3")) show_try(world_ref(), {&three});
}

void my31juge::onback() {
    rt::Node& one = need(item1obj, "item1obj");
    rt::Node& three = need(item3obj, "item3obj");
    // Once Props1_1 has been accepted item1obj is active, and item3obj is then left as it is;
    // before that, onback hides it after a failed try.
    if (!one.active_self()) three.set_active(false);
}

}  // namespace game
