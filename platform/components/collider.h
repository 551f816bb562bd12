#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace rt {

// An axis-aligned box around its node's world position, hit by ray casts.
class Collider final : public Component {
public:
    static std::string static_type_name() { return "Collider"; }
    std::string type_name() const override { return static_type_name(); }
    static const void* tag() {
        static const char t = 0;
        return &t;
    }
    const void* class_tag() const override { return tag(); }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Collider>(*this); }

    Vec3 center;
    Vec3 size{1, 1, 1};
};

}  // namespace rt
