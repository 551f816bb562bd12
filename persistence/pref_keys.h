#pragma once
// Every preference key of the game. The keys that props, their watchers and the sound manager
// use live with them, below this layer; this header gathers them all:
//   per prop slot i (inventory/prop_slot_keys.h): save, butto, prop, ColorButton, itme, saveitm,
//     itm_colol, Props_fjname
//   the prop watchers (inventory/item_keys.h): Props_fj, M
//   the sound manager (audio/volume_keys.h): level, mute
//   the level in progress (below): archive_scene, archive_check
//   the levels finished (below): levels_done

#include "audio/volume_keys.h"
#include "inventory/item_keys.h"
#include "inventory/prop_slot_keys.h"

namespace game::keys {

// The level scene whose save the archive file and the prop slots hold (a string); missing before
// the first save of a game, and in saves from before the key existed.
inline constexpr const char* archive_scene = "archive_scene";

// Which archive file the prop slots belong with (a string): the check of its bytes, written in the
// same commit as the archive, or "none" when no archive does. Missing in saves from before it
// existed, which are taken as they are.
inline constexpr const char* archive_check = "archive_check";

// The level scenes the player has finished (a string, their names joined by ':'); missing before
// the first is (persistence/levels_done.h).
inline constexpr const char* levels_done = "levels_done";

}  // namespace game::keys
