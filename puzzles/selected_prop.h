#pragma once
// The prop the player has selected: the parent of the selection marker while the marker is
// active. Nothing selected, the marker at its home (its parent is no prop) or a prop without a
// current picture is a state of play, not bad scene data: the checks that read the prop do not
// hold, and nothing is logged.

#include <string>
#include <string_view>

#include "platform/object.h"

namespace rt {
class Image;
class Node;
class Texture;
}  // namespace rt

namespace game {

class Props_button;

struct SelectedProp {
    Props_button* prop = nullptr;  // with an Image on its node
    rt::Image* image = nullptr;

    explicit operator bool() const { return prop != nullptr; }
    rt::Node& node() const;
    // Returns the first element of pe; null for an empty pe.
    rt::Texture* picture() const;
    // True when tinted in full: the prop can still be used.
    bool is_usable() const;
};

// Gives none when no prop is selected. Throws the runtime's error naming `field` when the marker
// itself is gone or was never set.
SelectedProp selected_prop(const rt::Ref<rt::Node>& itm, std::string_view field);

// Returns the prop on the node a field points at. Throws the runtime's error naming `field` when
// the node is gone or carries no prop.
Props_button& prop_on(const rt::Ref<rt::Node>& ref, const std::string& field);

}  // namespace game
