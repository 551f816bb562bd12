/*
 * Binds the camera's data names straight to its members, with no setter between.
 */
#include "platform/components/camera.h"

#include "platform/registry.h"

namespace rt {

void Camera::describe(ClassInfo<Camera>& c) {
    c.field("main", &Camera::main).field("viewHeight", &Camera::view_height);
}

}  // namespace rt
