#pragma once
// What a frame shows, in the order it is drawn: every picture and label on an active node under a
// canvas, canvases by sort order (the scene's first, the survive-loads ones above them), each
// canvas in tree order so that later siblings and children come on top.

#include <vector>

#include "platform/math.h"

namespace rt {

class Button;
class Node;
class Text;
class Texture;
class World;

struct DrawItem {
    enum class Kind { picture, label };
    Kind kind = Kind::picture;
    Node* node = nullptr;
    // Pictures: null draws a flat rectangle of the tint.
    Texture* texture = nullptr;
    Color color;
    Text* text = nullptr;
    // The node's rect in world units: its centre and one local unit along x and y (rotation and
    // world scale); a rect corner is centre +- unit_x * w / 2 +- unit_y * h / 2.
    Vec2 centre;
    Vec2 unit_x{1, 0};
    Vec2 unit_y{0, 1};
    Vec2 size;

    Vec2 at(Vec2 local) const {
        return {centre.x + unit_x.x * local.x + unit_y.x * local.y,
                centre.y + unit_x.y * local.x + unit_y.y * local.y};
    }
    // The point is inside the rect (edges included); never for a rect without area.
    bool contains(Vec2 world) const;
};

std::vector<DrawItem> collect_draw_items(const World& world);

// The button a pointer at this world point reaches: the topmost item under it, then the nearest
// button at or above that item's node. Null when nothing is hit or no button is there.
Button* pick_button(const std::vector<DrawItem>& items, Vec2 world);

}  // namespace rt
