/*
 * Flattens the node tree into a list of items in drawing order and keeps that list current between
 * frames. A build walks the tree, collects items in tree order with the canvas group each belongs
 * to, then spreads them to their final positions by sorted group. Later changes are patched in
 * place through the maps and indices the build left behind. Those hold only while the world's view
 * revision stands still, so the update checks it both before and after patching. Picking reads the
 * finished list from its end, topmost item first.
 */
#include "platform/backends/common/draw_list.h"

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

void Placement::turn(float degrees) {
    rotation = degrees;
    // Unrotated nodes skip the trigonometry. The test is exact, so 360 still goes through sin and
    // cos and may leave a tiny remainder.
    if (degrees == 0) {
        cos = 1, sin = 0;
        return;
    }
    float r = degrees * std::numbers::pi_v<float> / 180.f;
    cos = std::cos(r), sin = std::sin(r);
}

Placement Placement::child(const RectTransform& r) const {
    Placement c;
    // The offset is scaled before it is turned. Under a parent at (100, 0) with scale 2 and
    // rotation 90, a child at (10, 0) becomes (20, 0), then (0, 20), and lands at (100, 20).
    Vec3 local{r.pos.x * scale.x, r.pos.y * scale.y, r.pos.z * scale.z};
    c.pos = pos + Vec3{local.x * cos - local.y * sin, local.x * sin + local.y * cos, local.z};
    c.turn(r.rotation + rotation);
    c.scale = {r.scale.x * scale.x, r.scale.y * scale.y, r.scale.z * scale.z};
    return c;
}

Placement Placement::root(const RectTransform& r) {
    Placement p;
    p.pos = r.pos;
    p.turn(r.rotation + 0.f);
    p.scale = r.scale;
    return p;
}

namespace {

// The rect of an item of the node: every field but what its component gives.
void place(DrawItem& item, const Node& node, const Placement& p) {
    item.centre = {p.pos.x, p.pos.y};
    // Both axes carry the scale: at scale 2 and 90 degrees, unit_x is (0, 2) and unit_y is (-2,
    // 0).
    item.unit_x = {p.scale.x * p.cos, p.scale.x * p.sin};
    item.unit_y = {-p.scale.y * p.sin, p.scale.y * p.cos};
    item.size = node.rect().size;
}

// What the component gives its item; false for a component that is not drawn.
bool describe(DrawItem& item, Component& c) {
    // The casts below rely on the tag alone, so each branch must cast to the class whose tag it
    // matched.
    const void* tag = c.class_tag();
    if (tag == Image::tag()) {
        auto& image = static_cast<const Image&>(c);
        item.texture = image.texture();
        item.color = image.color();
    } else if (tag == SpriteImage::tag()) {
        auto& sprite = static_cast<const SpriteImage&>(c);
        item.texture = sprite.sprite();
        item.color = sprite.color();
    } else if (tag == Text::tag()) {
        auto* text = static_cast<Text*>(&c);
        // A label drawn for the first time is laid out now.
        text->mesh();
        item.kind = DrawItem::Kind::label;
        item.text = text;
        item.color = text->color();
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Projects the point onto the rect's half axes, where the edges lie at -1 and 1. For width 100 and
// unit_x (2, 0) the half axis is (100, 0), so a point 50 right of the centre gives u = 0.5. This
// needs perpendicular axes, which place() provides.
bool DrawItem::contains(Vec2 p) const {
    Vec2 hx{unit_x.x * size.x / 2, unit_x.y * size.x / 2};
    Vec2 hy{unit_y.x * size.y / 2, unit_y.y * size.y / 2};
    float lx = hx.x * hx.x + hx.y * hx.y;
    float ly = hy.x * hy.x + hy.y * hy.y;
    // A zero size or scale would divide by zero below.
    if (lx <= 0 || ly <= 0) return false;
    Vec2 d{p.x - centre.x, p.y - centre.y};
    float u = (d.x * hx.x + d.y * hx.y) / lx;
    float v = (d.x * hy.x + d.y * hy.y) / ly;
    return std::fabs(u) <= 1 && std::fabs(v) <= 1;
}

const std::vector<DrawItem>& DrawList::update(const World& world) {
    // Laying a label out while patching may note more changes, or so many that the revision
    // moves on: then the tree is walked again.
    while (builds_ == 0 || &world != world_ || world.view_revision() != revision_ ||
           world.view_changes().size() < changes_read_) {
        build(world);
        // Changes noted up to now count as covered by the build, so patching starts after them.
        changes_read_ = world.view_changes().size();
    }
    const auto& changes = world.view_changes();
    // The size is read again on each turn because a patch may append changes.
    for (; changes_read_ < changes.size() && world.view_revision() == revision_; ++changes_read_)
        patch(*changes[changes_read_]);
    // The revision moved during patching, so the remaining indices may be stale; the repeated call
    // finds the mismatch and rebuilds.
    if (world.view_revision() != revision_) return update(world);
    return items_;
}

void DrawList::walk(Node& n, const Placement& p, std::size_t parent, int group, bool persistent) {
    // Skipping a node skips its whole subtree, and later changes to those nodes find no entry to
    // patch.
    if (!n.active_self() || n.is_destroy_pending()) return;
    // An index is kept rather than a reference, since the recursion below grows walked_ and may
    // move its elements.
    std::size_t index = walked_.size();
    walked_index_[&n] = index;
    walked_.push_back(
        {&n, parent == kNoParent ? index : parent, 0, in_tree_order_.size(), 0, 0, p});
    const auto& components = n.components();
    for (auto& c : components) {
        // The node's first canvas opens a new group for the node and its subtree, so a nested
        // canvas is sorted on its own, not inside the outer one. Nodes with no canvas above keep
        // group -1: they yield no items but are still recorded, so moving one carries along the
        // canvases below it.
        if (c->class_tag() != Canvas::tag()) continue;
        groups_.push_back({persistent, static_cast<const Canvas&>(*c).sort_order, 0, 0});
        group = static_cast<int>(groups_.size()) - 1;
        break;
    }
    if (group >= 0) {
        for (auto& c : components) {
            DrawItem item;
            if (!describe(item, *c)) continue;
            item.node = &n;
            place(item, n, p);
            add(item, *c, group);
        }
    }
    // Must be taken before the children add their items, or the node's own range would swallow
    // theirs.
    walked_[index].own_end = in_tree_order_.size();
    for (auto& child : n.children())
        walk(*child, p.child(std::as_const(*child).rect()), index, group, persistent);
    // A root with two leaf children gets indices 0, 1, 2 and ends 3, 2, 3.
    walked_[index].end = walked_.size();
    walked_[index].end_item = in_tree_order_.size();
}

void DrawList::add(const DrawItem& item, Component& source, int group) {
    // The index is read before the push, and the vectors grow together so that one index serves
    // them all.
    item_index_[&source] = in_tree_order_.size();
    in_tree_order_.push_back(item);
    item_source_.push_back(&source);
    item_group_.push_back(static_cast<std::size_t>(group));
    ++groups_[static_cast<std::size_t>(group)].count;
}

void DrawList::build(const World& world) {
    world_ = &world;
    ++builds_;
    in_tree_order_.clear();
    item_source_.clear();
    item_group_.clear();
    groups_.clear();
    walked_.clear();
    walked_index_.clear();
    item_index_.clear();
    patched_.clear();
    for (Node* root : world.roots())
        walk(*root, Placement::root(std::as_const(*root).rect()), kNoParent, -1,
             world.is_kept_across_scenes(*root));

    // Canvases by sort order, the survive-loads ones last; items keep their tree order within.
    order_.resize(groups_.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        const Group &ga = groups_[a], &gb = groups_[b];
        // When just one group is persistent, it goes last whatever its sort order.
        if (ga.persistent != gb.persistent) return gb.persistent;
        return ga.sort_order < gb.sort_order;
    });
    std::size_t at = 0;
    for (std::size_t g : order_) {
        // If the first group in the order holds 2 items and the next 3, they start at 0 and 2.
        groups_[g].start = at;
        at += groups_[g].count;
    }
    items_.resize(in_tree_order_.size());
    final_index_.resize(in_tree_order_.size());
    for (std::size_t i = 0; i < in_tree_order_.size(); ++i) {
        // Each placed item advances its group's start, so items keep tree order within the group,
        // and afterwards start is the group's end.
        std::size_t to = groups_[item_group_[i]].start++;
        final_index_[i] = to;
        items_[to] = in_tree_order_[i];
    }
    // Labels laid out on the way moved the revision: what they changed is in.
    revision_ = world.view_revision();
}

void DrawList::patch(const Object& changed) {
    // Nodes are looked up before components; a node's change re-places its subtree, a component's
    // only rereads its own item.
    if (auto it = walked_index_.find(&changed); it != walked_index_.end())
        move(it->second);
    else if (auto item = item_index_.find(&changed); item != item_index_.end())
        refresh(item->second);
    // Anything else is not drawn: a node the last build did not walk, a component of one.
}

void DrawList::move(std::size_t walked) {
    // In the walk's order every parent is placed again before its children.
    for (std::size_t w = walked; w < walked_[walked].end; ++w) {
        Walked& node = walked_[w];
        const RectTransform& rect = std::as_const(*node.node).rect();
        // The moved node's own parent lies outside the range, so its stored placement is used as
        // it stands.
        node.placement =
            node.parent == w ? Placement::root(rect) : walked_[node.parent].placement.child(rect);
        // Only the node's own items; those of its descendants follow when the outer loop reaches
        // them.
        for (std::size_t t = node.first_item; t < node.own_end; ++t) {
            DrawItem& item = in_tree_order_[t];
            place(item, *node.node, node.placement);
            patched(t, item);
        }
    }
}

void DrawList::refresh(std::size_t tree_item) {
    DrawItem& item = in_tree_order_[tree_item];
    // Rewrites only what the component supplies, leaving the rect alone. The result can be ignored
    // because the build accepted this component.
    describe(item, *item_source_[tree_item]);
    patched(tree_item, item);
}

void DrawList::patched(std::size_t tree_item, const DrawItem& item) {
    // The tree-order copy was already changed by the caller; keeping both current lets a later
    // move or refresh build on earlier patches.
    items_[final_index_[tree_item]] = item;
    patched_.push_back(final_index_[tree_item]);
}

std::vector<DrawItem> collect_draw_items(const World& world) {
    DrawList list;
    // The result is copied out before the temporary list that owns it is destroyed.
    return list.update(world);
}

// Follows node pointers in the items, so the list must match the tree as it is now.
Button* pick_button(const std::vector<DrawItem>& items, Vec2 world) {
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
