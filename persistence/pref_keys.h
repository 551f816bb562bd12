#pragma once
// Every preference key of the game: the per-slot keys of the props, which live with the props,
// the sound manager's, and the keys below.

#include "audio/volume_keys.h"
#include "inventory/prop_slot_keys.h"

namespace game::keys {

inline constexpr const char* Props_fj = "Props_fj";
inline constexpr const char* M = "M";

}  // namespace game::keys
