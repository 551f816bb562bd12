#pragma once
// Every preference key of the game: the per-slot keys of the props, which live with the props,
// and the keys below.

#include "inventory/prop_slot_keys.h"

namespace game::keys {

inline constexpr const char* Props_fj = "Props_fj";
inline constexpr const char* M = "M";
inline constexpr const char* level = "level";
inline constexpr const char* mute = "mute";

}  // namespace game::keys
