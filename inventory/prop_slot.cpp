/*
 * Keeps a prop's place and state in the preference store between sessions, under keys numbered by
 * slot. save_prop_slot writes them, and restore_prop_slot moves the prop back and, for the bar,
 * rebuilds its callbacks and fields. The save key decides what happens: 1 is the bar, 2 is park,
 * and with other values the prop is not moved. repick_prop instead runs the prop's own OnProps
 * again.
 */
#include "inventory/prop_slot.h"

#include "inventory/Props_button.h"
#include "inventory/prop_slot_keys.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/resources.h"
#include "platform/storage/pref_store.h"
#include "platform/world.h"

namespace game {

namespace {

rt::Texture* saved_picture(rt::World& world, int slot) {
    return world.resources().texture("mate1/" + world.prefs().get_string(keys::saveitm(slot)));
}

// Gives a prop back in the bar its click callbacks, flags, tint and picture.
void restore_in_bar(rt::World& world, rt::Node& n, int slot) {
    auto& store = world.prefs();
    auto& p = n.component<Props_button>();
    // on_first_activation appends OnProps only while the save key is 0, so a restored prop gets
    // its click callback here.
    n.component<rt::Button>().on_click().append(&p, &Props_button::OnProps_y,
                                                "Props_button.OnProps_y");
    if (!p.fe.empty())
        p.fe[0]->component<rt::Button>().on_click().append(&p, &Props_button::Onback,
                                                           "Props_button.Onback");
    n.component<rt::Image>().set_color(store.get_int(keys::itm_colol(slot)) == 1 ? kDimmed
                                                                                 : kFullTint);
    p.button = store.get_int(keys::butto(slot)) == 1;
    // The flag is inverted for the prop's own Button: a stored 1 brings the prop back with its
    // clicks off.
    n.component<rt::Button>().set_enabled(!p.button);
    // The key can only clear the flag. A stored 1 leaves the scene's value, so a one-stage prop
    // does not become two-stage.
    if (store.get_int(keys::prop(slot)) != 1) p.prop = false;
    p.ColorButton = store.get_int(keys::ColorButton(slot)) == 1;
    p.itme = store.get_int(keys::itme(slot)) == 1;
    if (!store.has(keys::saveitm(slot)) || p.rep.empty()) return;
    rt::Texture* t = saved_picture(world, slot);
    rt::at(p.pe, 0) = t;
    // Being at the last picture means the sequence was finished, so the bar image and me are set
    // as OnPicture leaves them.
    if (t == p.rep.back()) {
        n.component<rt::Image>().set_texture(t);
        p.me = false;
    }
    for (std::size_t j = 0; j < p.rep.size(); ++j)
        if (p.rep[j] == t) {
            // zh is the entry to show next: a saved rep[1] gives 2. The first match wins if a
            // picture occurs twice, and with no match zh keeps its value.
            p.zh = static_cast<int>(j + 1);
            break;
        }
}

}  // namespace

void save_prop_slot(rt::World& world, rt::Node& prop, const keys::SlotKeys& slot,
                    const PropPlaces& places) {
    auto& store = world.prefs();
    rt::Node* parent = prop.parent();
    // Testing parent first keeps a prop without a parent from matching an unset bar. A prop under
    // neither holder writes nothing, so its keys keep their earlier values.
    if (parent && parent == places.bar.get()) {
        auto& p = prop.component<Props_button>();
        store.set_int(slot.save, 1);
        store.set_int(slot.butto, p.button);
        store.set_int(slot.prop, p.prop);
        store.set_int(slot.ColorButton, p.ColorButton);
        store.set_int(slot.itme, p.itme);
        if (!p.rep.empty()) {
            rt::Texture* t = rt::at(p.pe, 0);
            std::string_view name = t ? std::string_view(t->name()) : std::string_view();
            store.set_string(slot.saveitm, name);
            p.log_debug("save" + std::string(name));
        }
    } else if (parent && parent == places.park.get()) {
        store.set_int(slot.save, 2);
    }
}

// Callers pass the same bar_position from prop to prop. Only a prop put in the bar advances it, so
// bar props line up in call order without gaps.
void restore_prop_slot(rt::World& world, rt::Node& prop, int slot, const PropPlaces& places,
                       int& bar_position) {
    int place = world.prefs().get_int(keys::save(slot));
    if (place == 1) {
        prop.set_parent(places.bar.checked(), true);
        prop.set_sibling_index(bar_position);
        ++bar_position;
        restore_in_bar(world, prop, slot);
    } else if (place == 2) {
        prop.set_parent(places.park.checked(), true);
    }
}

// Returns false and changes nothing unless the slot says bar. With the key at 1, OnProps plays no
// cue and does not call Onitm.
bool repick_prop(rt::World& world, const rt::Ref<rt::Node>& prop, int slot) {
    if (world.prefs().get_int(keys::save(slot)) != 1) return false;
    prop->set_active(true);
    prop->component<Props_button>().OnProps();
    return true;
}

void reset_prop_slots(rt::PrefStore& store) {
    // "ColorButton" and "itme" stay: they are read only for a slot whose "save" key is 1.
    for (int i = 0; i < keys::kSlots; ++i) {
        // A save key of 0 is what lets on_first_activation offer the pick-up again.
        store.set_int(keys::save(i), 0);
        store.remove(keys::prop(i));
        store.remove(keys::butto(i));
        store.remove(keys::saveitm(i));
        store.set_int(keys::itm_colol(i), 0);
        store.remove(keys::Props_fjname(i));
    }
}

// Changes the image alone; pe and zh stay as they are. A prop without Fn or without a rep is left
// as it is.
void show_saved_picture(rt::World& world, rt::Node& prop, int slot) {
    auto& p = prop.component<Props_button>();
    if (p.Fn && !p.rep.empty()) prop.component<rt::Image>().set_texture(saved_picture(world, slot));
}

}  // namespace game
