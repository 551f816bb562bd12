/*
 * Lays a node's active children out in a row or column, on request rather than at the moment of a
 * change. Marking the group dirty sets a flag and puts it on the services' list; layout() clears
 * the flag and writes sizes and positions into the children's rects. A group outside a world has
 * no list to join, so its flag stays set until activation queues it.
 */
#include "platform/components/layout_group.h"

#include <cmath>

#include "platform/node.h"
#include "platform/registry.h"
#include "platform/services.h"
#include "platform/values/record.h"

namespace rt {

void Padding::describe(RecordInfo<Padding>& r) {
    r.name("padding")
        .field("left", &Padding::left)
        .field("right", &Padding::right)
        .field("top", &Padding::top)
        .field("bottom", &Padding::bottom);
}

void CellSize::describe(RecordInfo<CellSize>& r) {
    r.name("cellSize").field("w", &CellSize::w).field("h", &CellSize::h);
}

void LayoutGroup::describe(ClassInfo<LayoutGroup>& c) {
    c.field("vertical", &LayoutGroup::vertical)
        .field("spacing", &LayoutGroup::spacing)
        .field("padding", &LayoutGroup::padding)
        .field("cellSize", &LayoutGroup::cell_size);
}

void LayoutGroup::mark_dirty() {
    dirty_ = true;
    queue_layout();
}

void LayoutGroup::on_activate() {
    if (dirty_) queue_layout();
}

void LayoutGroup::queue_layout() {
    // Outside a world the activation queues it; queued twice, it is laid out once.
    if (Services* s = services()) s->dirty_layouts.emplace_back(this);
}

void LayoutGroup::layout() {
    if (!dirty_ || !node()) return;
    dirty_ = false;
    Node& n = *node();
    Vec2 box = n.rect().size;
    float left = -box.x / 2 + padding.left, right = box.x / 2 - padding.right;
    float top = box.y / 2 - padding.top, bottom = -box.y / 2 + padding.bottom;
    // For a row in a box 200 wide with left padding 10, this starts at -90. A child 40 wide is
    // centred at -70 and, with spacing 5, the next one starts at -45.
    float along = vertical ? top : left;
    for (auto& child : n.children()) {
        if (!child->active_self()) continue;
        RectTransform& r = child->rect();
        // Set before the extent is measured, so that the line advances by the new size.
        if (cell_size.w > 0) r.size.x = cell_size.w;
        if (cell_size.h > 0) r.size.y = cell_size.h;
        // The child's extent in this node's units: its size under its own scale.
        float w = r.size.x * std::fabs(r.scale.x), h = r.size.y * std::fabs(r.scale.y);
        if (vertical) {
            r.pos.x = (left + right) / 2;
            r.pos.y = along - h / 2;
            along -= h + spacing;
        } else {
            r.pos.x = along + w / 2;
            r.pos.y = (top + bottom) / 2;
            along += w + spacing;
        }
    }
}

}  // namespace rt
