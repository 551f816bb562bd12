#pragma once
// What a frame shows, in the order it is drawn: every picture and label on an active node under a
// canvas, canvases by sort order (the scene's first, the survive-loads ones above them), each
// canvas in tree order so that later siblings and children come on top.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace rt {

class Button;
class Component;
class Node;
class Object;
class Text;
class Texture;
class World;
struct RectTransform;

// A node's place in the world, handed down a walk of the tree so that no node walks its parents.
// The arithmetic is Node::world_position's, so both give the same numbers.
struct Placement {
    Vec3 pos;
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    float cos = 1, sin = 0;

    void turn(float degrees);
    Placement child(const RectTransform& r) const;
    static Placement root(const RectTransform& r);
};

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

// The items of one world, kept from frame to frame: built again from the tree only when the
// world's view revision moved on (the tree changed), and otherwise changed in place where a
// transform, a picture, a tint or a label changed (Services::view_changes). A frame in which
// nothing seen changed does neither. The items point into the tree; they are good until the
// world changes.
class DrawList {
public:
    // The world's items as it is now.
    const std::vector<DrawItem>& update(const World& world);
    const std::vector<DrawItem>& items() const { return items_; }
    // Builds so far; a front end that keeps what it made of the items compares this.
    std::uint64_t builds() const { return builds_; }
    // The items changed in place since the last build, in the order it happened (one may come
    // more than once); a front end that keeps what it made of them remakes these.
    const std::vector<std::size_t>& patched() const { return patched_; }

private:
    struct Group {
        bool persistent = false;
        int sort_order = 0;
        std::size_t count = 0;
        std::size_t start = 0;  // into items_
    };
    // A node the last build walked. Nodes are kept in the walk's order, so a node's subtree is
    // [its index, end), and its items among in_tree_order_ are [first_item, own_end), its
    // subtree's [first_item, end_item).
    static constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);
    struct Walked {
        Node* node = nullptr;
        std::size_t parent = 0;  // a root is its own parent
        std::size_t end = 0;
        std::size_t first_item = 0, own_end = 0, end_item = 0;
        Placement placement;
    };
    void build(const World& world);
    void walk(Node& node, const Placement& placement, std::size_t parent, int group,
              bool persistent);
    void add(const DrawItem& item, Component& source, int group);
    void patch(const Object& changed);
    // Items of the node's subtree, placed again after its transform changed.
    void move(std::size_t walked);
    // The item's picture, tint or label, read again from its component.
    void refresh(std::size_t tree_item);
    void patched(std::size_t tree_item, const DrawItem& item);

    const World* world_ = nullptr;
    std::uint64_t revision_ = 0;
    std::size_t changes_read_ = 0;
    std::uint64_t builds_ = 0;
    std::vector<DrawItem> items_;
    std::vector<std::size_t> patched_;
    // What the last build walked, kept for patches; the vectors keep their room between builds.
    std::vector<DrawItem> in_tree_order_;
    std::vector<Component*> item_source_;
    std::vector<std::size_t> item_group_;
    std::vector<std::size_t> final_index_;  // where each item of the tree's order is in items_
    std::vector<Group> groups_;
    std::vector<std::size_t> order_;
    std::vector<Walked> walked_;
    std::unordered_map<const Object*, std::size_t> walked_index_;
    std::unordered_map<const Object*, std::size_t> item_index_;  // by component, in tree order
};

// The items of a world, built afresh.
std::vector<DrawItem> collect_draw_items(const World& world);

// The button a pointer at this world point reaches: the topmost item under it, then the nearest
// button at or above that item's node. Null when nothing is hit or no button is there.
Button* pick_button(const std::vector<DrawItem>& items, Vec2 world);

}  // namespace rt
