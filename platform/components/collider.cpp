/*
 * Binds the box's centre and size straight to their members, without setters.
 */
#include "platform/components/collider.h"

#include "platform/registry.h"

namespace rt {

void Collider::describe(ClassInfo<Collider>& c) {
    c.field("center", &Collider::center).field("size", &Collider::size);
}

}  // namespace rt
