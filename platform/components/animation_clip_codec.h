#pragma once
// Animation clips in scene files: {"name", "length", "loop", "tracks", "events"}. Events are
// click-list entries with a "time".

#include "platform/values/codec.h"

namespace rt {

struct AnimationClip;

template <>
struct Codec<AnimationClip> {
    static std::string type() { return "clip"; }
    static void read(AnimationClip& out, const Json& j, LoadContext& ctx);
    static Json write(const AnimationClip& v);
    static Json schema();
};

}  // namespace rt
