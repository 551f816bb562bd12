#pragma once
// A prop's slot in the preference store: where the prop is, its flags and its current picture.
// The level saves it after every capture, puts it back before every restore and re-picks it on
// its first activation. Slot i is the prop at position i of the level's prop list.

#include "inventory/prop_slot_keys.h"
#include "platform/object.h"

namespace rt {
class Node;
class PrefStore;
class World;
}  // namespace rt

namespace game {

// Where a level keeps the props that left the scene.
struct PropPlaces {
    const rt::Ref<rt::Node>& bar;   // the inventory bar
    const rt::Ref<rt::Node>& park;  // props taken out of play
};

// Stores the place, flags and current picture of a prop in the bar, only the place of a parked
// one. A prop anywhere else keeps the keys of its last save.
void save_prop_slot(rt::World& world, rt::Node& prop, const keys::SlotKeys& slot,
                    const PropPlaces& places);
inline void save_prop_slot(rt::World& world, rt::Node& prop, int slot, const PropPlaces& places) {
    save_prop_slot(world, prop, keys::SlotKeys(slot), places);
}

// Puts the prop where its slot says. One back in the bar goes to child position `bar_position`
// (which moves on by one) and gets its click callbacks, flags, tint and picture back.
void restore_prop_slot(rt::World& world, rt::Node& prop, int slot, const PropPlaces& places,
                       int& bar_position);

// Activates a prop saved in the bar and picks it up again (no sound, no inspection view). For
// any other slot, leaves the prop untouched and returns false.
bool repick_prop(rt::World& world, const rt::Ref<rt::Node>& prop, int slot);

// Resets slots 0 to 15 to how a new game leaves them: not picked up, not used up, no flags or
// picture.
void reset_prop_slots(rt::PrefStore& store);

// Call after a re-pick: a prop whose picture comes from the store (Fn) then shows the saved one.
void show_saved_picture(rt::World& world, rt::Node& prop, int slot);

}  // namespace game
