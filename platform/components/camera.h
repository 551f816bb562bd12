#pragma once

#include "platform/class_info.h"
#include "platform/components/runtime_component.h"

namespace rt {

// An orthographic camera looking down +z at its node's world position.
class Camera final : public RuntimeComponent<Camera, "Camera"> {
public:
    // The first active main camera in tree order is the one the view follows.
    bool main = true;
    // World units seen from the bottom of the screen to its top. At 0 or below the view keeps
    // its own 10.
    float view_height = 10;

    static void describe(ClassInfo<Camera>& c);
};

}  // namespace rt
