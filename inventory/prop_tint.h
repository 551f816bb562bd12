#pragma once
// The tints of a prop: full while it can still be used, dimmed once used up. Tints reach the
// game through scene files, the store and arithmetic, so every test of one allows for float
// error with the same tolerance.

#include "platform/math.h"

namespace game {

inline constexpr rt::Color kDimmed{0.4f, 0.4f, 0.4f, 1};
inline constexpr rt::Color kFullTint{1, 1, 1, 1};

// Half a step of an 8-bit channel: two tints closer than that show as the same colour.
inline constexpr float kTintTolerance = 0.5f / 255;

inline bool same_tint(const rt::Color& a, const rt::Color& b) {
    return rt::nearly_equal(a.r, b.r, kTintTolerance) &&
           rt::nearly_equal(a.g, b.g, kTintTolerance) &&
           rt::nearly_equal(a.b, b.b, kTintTolerance) && rt::nearly_equal(a.a, b.a, kTintTolerance);
}

}  // namespace game
