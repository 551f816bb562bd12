#pragma once
// What the prop watchers read of props: the prop under the selection marker, a prop's current
// picture and picture names. A missing prop, picture or texture makes a test fail quietly: it is
// a state of play (nothing selected yet, a prop between pictures), not bad scene data.

namespace rt {
class Node;
class Texture;
}  // namespace rt

namespace game {

class Props_button;

// Returns the prop that the marker sits under, whatever the marker's own flag; null when its
// parent is no prop.
Props_button* prop_under(const rt::Node& marker);

// Returns the first element of pe; null for no prop, an empty pe or an absent picture.
rt::Texture* current_picture(const Props_button* prop);

// True when both are present and have the same name.
bool same_name(const rt::Texture* a, const rt::Texture* b);

}  // namespace game
