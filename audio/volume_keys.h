#pragma once
// The preference keys the sound manager reads: the level progress it mirrors and the mute
// setting.

namespace game::keys {

inline constexpr const char* level = "level";
// 0 or missing: sound on; 1: everything muted.
inline constexpr const char* mute = "mute";

}  // namespace game::keys
