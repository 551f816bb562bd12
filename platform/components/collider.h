#pragma once

#include "platform/class_info.h"
#include "platform/components/runtime_component.h"
#include "platform/math.h"

namespace rt {

// An axis-aligned box around its node's world position, hit by ray casts.
class Collider final : public RuntimeComponent<Collider, "Collider"> {
public:
    // The box's middle, in world units from the node's world position (not scaled).
    Vec3 center;
    // The box's sides in the node's units: the node's world scale applies, and a negative side
    // counts as its length.
    Vec3 size{1, 1, 1};

    static void describe(ClassInfo<Collider>& c);
};

}  // namespace rt
