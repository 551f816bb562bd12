#pragma once
// The preference keys that the prop watchers read and write besides the prop slots.

namespace game::keys {

// Above 0: every assembly entry is offered again.
inline constexpr const char* Props_fj = "Props_fj";
// The position 0 to 3 of the left/right selector.
inline constexpr const char* M = "M";

}  // namespace game::keys
