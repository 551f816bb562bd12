#pragma once

#include "platform/components/runtime_component.h"

namespace rt {

// An orthographic camera looking down +z at its node's world position.
class Camera final : public RuntimeComponent<Camera, "Camera"> {
public:
    bool main = true;
    // World units visible from the bottom to the top of the screen.
    float view_height = 10;
};

}  // namespace rt
