/*
 * Null-tolerant reads that chain: prop_under's result, null included, can go straight into
 * current_picture, and the result of that into same_name, which then answers false.
 */
#include "inventory/prop_reading.h"

#include "inventory/Props_button.h"
#include "platform/node.h"
#include "platform/resources.h"

namespace game {

Props_button* prop_under(const rt::Node& marker) {
    rt::Node* parent = marker.parent();
    return parent ? parent->get_component<Props_button>() : nullptr;
}

rt::Texture* current_picture(const Props_button* prop) {
    return prop && !prop->pe.empty() ? prop->pe.front() : nullptr;
}

bool same_name(const rt::Texture* a, const rt::Texture* b) {
    return a && b && a->name() == b->name();
}

}  // namespace game
