#pragma once

#include "platform/component.h"

namespace rt {

// An orthographic camera looking down +z at its node's world position.
class Camera final : public Component {
public:
    static std::string static_type_name() { return "Camera"; }
    std::string type_name() const override { return static_type_name(); }
    static const void* tag() {
        static const char t = 0;
        return &t;
    }
    const void* class_tag() const override { return tag(); }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Camera>(*this); }

    bool main = true;
    // World units visible from the bottom to the top of the screen.
    float view_height = 10;
};

}  // namespace rt
