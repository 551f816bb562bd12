#pragma once
// Every preference key of the game. The keys that props and their watchers use live with them in
// inventory/, below this layer; this header gathers them all:
//   per prop slot i (inventory/prop_slot_keys.h): save, butto, prop, ColorButton, itme, saveitm,
//     itm_colol, Props_fjname
//   the prop watchers (inventory/item_keys.h): Props_fj, M
//   the keys below: level, mute

#include "inventory/item_keys.h"
#include "inventory/prop_slot_keys.h"

namespace game::keys {

inline constexpr const char* level = "level";
inline constexpr const char* mute = "mute";

}  // namespace game::keys
