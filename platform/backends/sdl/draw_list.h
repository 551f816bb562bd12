#pragma once
// What a frame shows, in the order it is drawn: every picture and label on an active node under a
// canvas, canvases by sort order (the scene's first, the survive-loads ones above them), each
// canvas in tree order so that later siblings and children come on top.

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace rt {

class Button;
class Node;
struct Placement;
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

// The items of one world, kept from frame to frame: built again only when the world's view
// revision moved on since (Services::view_revision), so a frame in which nothing seen changed
// builds nothing. The items point into the tree; they are good until the revision moves.
class DrawList {
public:
    // The world's items as it is now.
    const std::vector<DrawItem>& update(const World& world);
    const std::vector<DrawItem>& items() const { return items_; }
    // Builds so far; a front end that keeps what it made of the items compares this.
    std::uint64_t builds() const { return builds_; }

private:
    struct Group {
        bool persistent = false;
        int sort_order = 0;
        std::size_t count = 0;
        std::size_t start = 0;  // into items_
    };
    void build(const World& world);
    void walk(Node& node, const Placement& placement, int group, bool persistent);
    void add(const DrawItem& item, int group);

    const World* world_ = nullptr;
    std::uint64_t revision_ = 0;
    std::uint64_t builds_ = 0;
    std::vector<DrawItem> items_;
    // Kept between builds for their room.
    std::vector<DrawItem> in_tree_order_;
    std::vector<Group> groups_;
    std::vector<std::size_t> order_;
    std::vector<std::size_t> item_group_;
};

// The items of a world, built afresh.
std::vector<DrawItem> collect_draw_items(const World& world);

// The button a pointer at this world point reaches: the topmost item under it, then the nearest
// button at or above that item's node. Null when nothing is hit or no button is there.
Button* pick_button(const std::vector<DrawItem>& items, Vec2 world);

}  // namespace rt
