/*
 * Binds the data name sortOrder straight to its member, without a setter.
 */
#include "platform/components/canvas.h"

#include "platform/registry.h"

namespace rt {

void Canvas::describe(ClassInfo<Canvas>& c) {
    c.field("sortOrder", &Canvas::sort_order);
}

}  // namespace rt
