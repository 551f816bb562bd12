#pragma once

#include "platform/components/runtime_component.h"
#include "platform/math.h"

namespace rt {

// An axis-aligned box around its node's world position, hit by ray casts.
class Collider final : public RuntimeComponent<Collider, "Collider"> {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};
};

}  // namespace rt
