/*
 * Takes a prop from pick-up through selection to use. The stage is held in the button's callbacks:
 * OnProps picks up, then replaces itself with OnProps_y, which selects by moving the marker onto
 * the prop. Targets get Onback at pick-up, and on_frame switches targets off once the marker is
 * elsewhere. The preference keys of slot savenu tell whether the prop was already picked up and
 * whether it is dimmed.
 */
#include "inventory/Props_button.h"

#include "audio/Volume.h"
#include "inventory/prop_lint.h"
#include "inventory/prop_slot_keys.h"
#include "platform/components/button.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/storage/pref_store.h"

namespace game {

void Props_button::describe(rt::ClassInfo<Props_button>& c) {
    // Every prop's first activation (which appends its pick-up) comes before the archive
    // behaviour's, which appends the save behind it.
    c.order(-100)
        .field("rep", &Props_button::rep)
        .field("PropsXX", &Props_button::PropsXX)
        .field("pe", &Props_button::pe)
        .field("i", &Props_button::i)
        .field("Props", &Props_button::Props)
        .field("itm", &Props_button::itm)
        .field("fe", &Props_button::fe)
        .field("e", &Props_button::e)
        .field("savenu", &Props_button::savenu)
        .field("me", &Props_button::me)
        .field("prop", &Props_button::prop)
        .field("itme", &Props_button::itme)
        .field("button", &Props_button::button)
        .field("sx", &Props_button::sx)
        .field("zh", &Props_button::zh)
        .field("Fn", &Props_button::Fn)
        .field("ColorButton", &Props_button::ColorButton)
        .handler("OnProps", &Props_button::OnProps)
        .handler("OnProps_y", &Props_button::OnProps_y)
        .handler("Onitm", &Props_button::Onitm)
        .handler("Onback", &Props_button::Onback)
        .handler<>("OnPicture", &Props_button::OnPicture)
        .handler<int>("OnPicture", &Props_button::OnPicture)
        .handler("Onme", &Props_button::Onme)
        .handler("ChangeItemState", &Props_button::ChangeItemState)
        .handler("ChangeColor", &Props_button::ChangeColor)
        .lint(lint_prop);
}

rt::Image& Props_button::image() const {
    return node()->component<rt::Image>();
}

namespace {

rt::Button& button_of(const rt::Ref<rt::Node>& n) {
    return n->component<rt::Button>();
}

}  // namespace

void Props_button::on_first_activation() {
    // Props that share a marker all append to it, so one click on it runs Onitm for each of them.
    button_of(itm).on_click().append(this, &Props_button::Onitm, "Props_button.Onitm");
    // A prop whose save key is not 0 gets no pick-up callback; restore_in_bar gives one in the bar
    // its selecting callback.
    if (prefs().get_int(keys::save(savenu)) == 0)
        node()->component<rt::Button>().on_click().append(this, &Props_button::OnProps,
                                                          "Props_button.OnProps");
}

void Props_button::OnProps() {
    // repick_prop calls this with the save key at 1, which skips the cue and leaves the inspection
    // view's node as it was.
    if (prefs().get_int(keys::save(savenu)) == 0) {
        if (!Fn) play_cue(world_ref(), 1);
        Onitm();
    }
    PropsXX->set_texture(current());
    node()->set_parent(Props.checked(), false);
    rt::Image& img = image();
    img.set_texture(current());
    img.set_color(kFullTint);
    node()->rect().size = {100, 100};

    // From here a click selects. If OnProps stayed on the button, the next click would pick the
    // prop up again and append Onback to its targets once more.
    auto& clicks = node()->component<rt::Button>().on_click();
    clicks.remove(this, &Props_button::OnProps);
    clicks.append(this, &Props_button::OnProps_y, "Props_button.OnProps_y");

    if (!fe.empty()) {
        for (auto& target : fe)
            button_of(target).on_click().append(this, &Props_button::Onback, "Props_button.Onback");
        if (prop)
            button_of(rt::at(fe, 1))
                .on_click()
                .append(this, &Props_button::Onback, "Props_button.Onback");
    }

    // A full bar hands its first used-up prop (among the first fifteen) to the overflow holder.
    rt::Node& bar = *Props;
    // This prop has already joined the bar and counts itself: 15 children before it make 16. The
    // scan reads an Image on each child it reaches, and stops after one move.
    if (bar.child_count() >= 16) {
        for (int k = 0; k < 15; ++k) {
            rt::Node* child = bar.child(k);
            if (!same_tint(child->component<rt::Image>().color(), kFullTint)) {
                child->set_parent(sx.checked(), false);
                break;
            }
        }
    }
}

// Selects the prop. Putting the marker at the prop's own origin makes their world positions equal,
// which is the test of selection in on_frame and Onitm.
void Props_button::OnProps_y() {
    itm->set_active(true);
    if (itm->parent() != node()) itm->set_parent(node(), false);
    itm->set_local_position({0, 0, 0});
    // While me is set the prop can be selected but offers no targets; OnPicture clears it at the
    // end of the sequence.
    if (me || fe.empty()) return;
    if (prop) {
        rt::Node& second = *rt::at(fe, 1);
        second.set_active(true);
        if (button)
            second.component<rt::Button>().set_enabled(true);
        else
            second.set_active(false);
    }
    // Until ChangeItemState clears itme, only the second target of a two-stage prop can be shown.
    if (itme) return;
    for (auto& target : fe) target->set_active(true);
}

void Props_button::on_frame() {
    // Not selected: the marker is elsewhere (its active flag is not consulted).
    if (node()->world_position() == itm->world_position()) return;
    if (!itme && !fe.empty())
        for (auto& target : fe) target->set_active(false);
    // This runs even with itme set, so the second target of a two-stage prop is hidden on
    // deselection in either case.
    if (prop && !fe.empty()) {
        rt::Node& second = *rt::at(fe, 1);
        second.set_active(false);
        if (button)
            second.component<rt::Button>().set_enabled(false);
        else
            second.set_active(false);
    }
}

void Props_button::Onitm() {
    itm->set_active(false);
    PropsXX->node()->set_active(true);
    // Of the props that run this on one click, only the one under the marker may put its picture
    // in the view.
    if (itm->world_position() == node()->world_position()) PropsXX->set_texture(current());
    for (auto& target : fe) target->set_active(false);
}

// Uses the prop on a target. For a two-stage prop one call only clears prop and returns; a later
// call gets past that branch and dims it.
void Props_button::Onback() {
    if (prop) {
        prop = false;
        if (!button || fe.empty()) return;
        button = false;
        // If the first target's button is off, the second target takes over its entry, so later
        // showing and hiding through fe[0] act on the second.
        if (!button_of(rt::at(fe, 0)).is_enabled()) fe[0] = rt::at(fe, 1);
        prefs().set_int(keys::prop(savenu), 0);
        return;
    }
    // With ColorButton set the prop keeps its tint and stored mark, so OnProps does not take it
    // for used up when the bar is full.
    if (ColorButton) return;
    image().set_color(kDimmed);
    prefs().set_int(keys::itm_colol(savenu), 1);
}

// Steps to the next picture. With three entries and zh at 0, the calls show rep[0], rep[1] and
// rep[2]; the third brings zh to 3, so only then does the bar image change and me clear. A shorter
// list ignores zh.
void Props_button::OnPicture() {
    if (rep.size() < 2) {
        rt::Texture* first = rt::at(rep, 0);
        PropsXX->set_texture(first);
        image().set_texture(first);
        set_current(first);
        me = false;
        return;
    }
    rt::Texture* next = rt::at(rep, zh);
    PropsXX->set_texture(next);
    set_current(next);
    ++zh;
    if (zh == static_cast<int>(rep.size())) {
        image().set_texture(rep.back());
        me = false;
    }
}

// Jumps to one picture and leaves zh alone, so the stepping overload goes on from its own
// position.
void Props_button::OnPicture(int nub) {
    rt::Texture* t = rt::at(rep, nub);
    PropsXX->set_texture(t);
    image().set_texture(t);
    set_current(t);
    me = false;
}

void Props_button::ChangeColor(bool istrue) {
    image().set_color(istrue ? kFullTint : kDimmed);
    // The stored value is inverted: 1 means dimmed, as restore_in_bar reads it.
    prefs().set_int(keys::itm_colol(savenu), istrue ? 0 : 1);
}

}  // namespace game
