#pragma once
// Every preference key of the game: the per-slot keys of the props, which live with the props,
// and the keys below.

#include "inventory/prop_slot_keys.h"

namespace game::keys {

inline constexpr const char* Props_fj = "Props_fj";
inline constexpr const char* M = "M";
inline constexpr const char* level = "level";
inline constexpr const char* mute = "mute";
// The level scene whose save the archive file and the prop slots hold (a string); missing before
// the first save of a game, and in saves from before the key existed.
inline constexpr const char* archive_scene = "archive_scene";

}  // namespace game::keys
