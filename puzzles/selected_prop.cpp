/*
 * Finds the selected prop from the node the marker hangs under, and reads its picture and tint.
 * selected_prop fills both pointers or neither, so one test of the result covers prop and image;
 * node() and is_usable() rely on that test having been made.
 */
#include "puzzles/selected_prop.h"

#include "inventory/Props_button.h"
#include "inventory/field_checks.h"
#include "inventory/prop_reading.h"
#include "platform/components/image.h"
#include "platform/node.h"

namespace game {

rt::Node& SelectedProp::node() const {
    return *prop->node();
}

rt::Texture* SelectedProp::picture() const {
    return current_picture(prop);
}

bool SelectedProp::is_usable() const {
    return same_tint(image->color(), kFullTint);
}

SelectedProp selected_prop(const rt::Ref<rt::Node>& itm, std::string_view field) {
    rt::Node& marker = need(itm, field);
    Props_button* prop = marker.active_self() ? prop_under(marker) : nullptr;
    // A prop without an Image counts as nothing selected.
    auto* image = prop ? prop->node()->get_component<rt::Image>() : nullptr;
    if (!image) return {};
    return {prop, image};
}

Props_button& prop_on(const rt::Ref<rt::Node>& ref, const std::string& field) {
    rt::Node& n = need(ref, field);
    if (auto* prop = n.get_component<Props_button>()) return *prop;
    throw_field_error(field, "node " + n.path() + " has no Props_button");
}

}  // namespace game
