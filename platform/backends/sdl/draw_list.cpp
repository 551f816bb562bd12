/*
 * Flattens the node tree into items in drawing order and answers which button lies under a point.
 * update() rebuilds only for a first call, another world or a moved revision. A build walks the
 * tree once, collecting items in tree order and counting them per canvas group, then sorts the
 * groups and copies each item to its group's range. pick_button() reads the finished order
 * backwards, so drawing and picking agree on what is on top.
 */
#include "platform/backends/sdl/draw_list.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <utility>

#include "platform/components/button.h"
#include "platform/components/canvas.h"
#include "platform/components/image.h"
#include "platform/components/text.h"
#include "platform/node.h"
#include "platform/world.h"

namespace rt {

// A node's place in the world, handed down the walk so that no node walks its parents. The
// arithmetic is Node::world_position's, so both give the same numbers.
struct Placement {
    Vec3 pos;
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    float cos = 1, sin = 0;

    void turn(float degrees) {
        rotation = degrees;
        // An unturned node, and one whose turns cancel out to exactly 0, skips the trigonometry.
        if (degrees == 0) {
            cos = 1, sin = 0;
            return;
        }
        float r = degrees * std::numbers::pi_v<float> / 180.f;
        cos = std::cos(r), sin = std::sin(r);
    }
    Placement child(const RectTransform& r) const {
        Placement c;
        Vec3 local{r.pos.x * scale.x, r.pos.y * scale.y, r.pos.z * scale.z};
        // The offset is scaled by the parent, then turned by it: under a parent at (5, 0), turned
        // 90 degrees and scaled by 2, a child at (3, 0) lands at about (5, 6).
        c.pos = pos + Vec3{local.x * cos - local.y * sin, local.x * sin + local.y * cos, local.z};
        c.turn(r.rotation + rotation);
        // Scales multiply axis by axis and rotations add, so the two axes of an item stay
        // perpendicular, as contains() needs.
        c.scale = {r.scale.x * scale.x, r.scale.y * scale.y, r.scale.z * scale.z};
        return c;
    }
    static Placement root(const RectTransform& r) {
        Placement p;
        p.pos = r.pos;
        p.turn(r.rotation + 0.f);
        p.scale = r.scale;
        return p;
    }
};

namespace {

DrawItem item_at(Node& node, const Placement& p) {
    DrawItem item;
    item.node = &node;
    item.centre = {p.pos.x, p.pos.y};
    item.unit_x = {p.scale.x * p.cos, p.scale.x * p.sin};
    item.unit_y = {-p.scale.y * p.sin, p.scale.y * p.cos};
    item.size = std::as_const(node).rect().size;
    return item;
}

}  // namespace

bool DrawItem::contains(Vec2 p) const {
    // Half the rect along each axis, as world vectors. Projecting the point on them gives -1 to 1
    // inside: with hx = (2, 0), a point 3 to the right gives u = 6 / 4 = 1.5, outside.
    Vec2 hx{unit_x.x * size.x / 2, unit_x.y * size.x / 2};
    Vec2 hy{unit_y.x * size.y / 2, unit_y.y * size.y / 2};
    float lx = hx.x * hx.x + hx.y * hx.y;
    float ly = hy.x * hy.x + hy.y * hy.y;
    // A side of no length would divide by zero below.
    if (lx <= 0 || ly <= 0) return false;
    Vec2 d{p.x - centre.x, p.y - centre.y};
    float u = (d.x * hx.x + d.y * hx.y) / lx;
    float v = (d.x * hy.x + d.y * hy.y) / ly;
    return std::fabs(u) <= 1 && std::fabs(v) <= 1;
}

const std::vector<DrawItem>& DrawList::update(const World& world) {
    if (builds_ == 0 || &world != world_ || world.view_revision() != revision_) build(world);
    return items_;
}

namespace {

template <class Picture>
DrawItem picture_at(Node& n, const Placement& p, const Picture& picture, Texture* texture) {
    DrawItem item = item_at(n, p);
    item.texture = texture;
    item.color = picture.color();
    return item;
}

}  // namespace

void DrawList::walk(Node& n, const Placement& p, int group, bool persistent) {
    // Leaves out the whole subtree, not just this node.
    if (!n.active_self() || n.is_destroy_pending()) return;
    const auto& components = n.components();
    for (auto& c : components) {
        if (c->class_tag() != Canvas::tag()) continue;
        // Found before the node's own pictures are added, so they belong to this canvas. A nested
        // canvas opens a group of its own, and its items are ordered apart from the outer one's.
        groups_.push_back({persistent, static_cast<const Canvas&>(*c).sort_order, 0, 0});
        group = static_cast<int>(groups_.size()) - 1;
        break;
    }
    // Below zero means no canvas so far: nothing here is drawn, but the children are still walked,
    // as one of them may hold a canvas.
    if (group >= 0) {
        for (auto& c : components) {
            const void* tag = c->class_tag();
            if (tag == Image::tag()) {
                auto& image = static_cast<const Image&>(*c);
                add(picture_at(n, p, image, image.texture()), group);
            } else if (tag == SpriteImage::tag()) {
                auto& sprite = static_cast<const SpriteImage&>(*c);
                add(picture_at(n, p, sprite, sprite.sprite()), group);
            } else if (tag == Text::tag()) {
                auto* text = static_cast<Text*>(c.get());
                // A label drawn for the first time is laid out now, inside this build.
                text->mesh();
                DrawItem item = item_at(n, p);
                item.kind = DrawItem::Kind::label;
                item.text = text;
                item.color = text->color();
                add(item, group);
            }
        }
    }
    for (auto& child : n.children())
        walk(*child, p.child(std::as_const(*child).rect()), group, persistent);
}

void DrawList::add(const DrawItem& item, int group) {
    in_tree_order_.push_back(item);
    item_group_.push_back(static_cast<std::size_t>(group));
    // build() turns these counts into each group's range in items_.
    ++groups_[static_cast<std::size_t>(group)].count;
}

void DrawList::build(const World& world) {
    world_ = &world;
    ++builds_;
    in_tree_order_.clear();
    item_group_.clear();
    groups_.clear();
    for (Node* root : world.roots())
        walk(*root, Placement::root(std::as_const(*root).rect()), -1,
             world.is_kept_across_scenes(*root));

    // Canvases by sort order, the survive-loads ones last; items keep their tree order within.
    order_.resize(groups_.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    // Stable, so canvases with equal sort orders keep their tree order.
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        const Group &ga = groups_[a], &gb = groups_[b];
        if (ga.persistent != gb.persistent) return gb.persistent;
        return ga.sort_order < gb.sort_order;
    });
    // Running sums of the counts: with counts 2, 3, 1 and drawing order 2, 0, 1, group 2 starts at
    // 0, group 0 at 1 and group 1 at 3.
    std::size_t at = 0;
    for (std::size_t g : order_) {
        groups_[g].start = at;
        at += groups_[g].count;
    }
    items_.resize(in_tree_order_.size());
    for (std::size_t i = 0; i < in_tree_order_.size(); ++i)
        items_[groups_[item_group_[i]].start++] = in_tree_order_[i];
    // Labels laid out on the way moved the revision: what they changed is in.
    revision_ = world.view_revision();
}

std::vector<DrawItem> collect_draw_items(const World& world) {
    DrawList list;
    return list.update(world);
}

Button* pick_button(const std::vector<DrawItem>& items, Vec2 world) {
    // From the end, because the last item drawn lies on top.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->contains(world)) continue;
        // The topmost item takes the pointer even when no button is there to receive it.
        for (Node* n = it->node; n; n = n->parent())
            if (auto* b = n->get_component<Button>()) return b;
        return nullptr;
    }
    return nullptr;
}

}  // namespace rt
