#pragma once
// Places the node's active children one after the other in sibling order: a row from the left
// edge, or a column from the top edge, each child centred across the line. Positions are the
// children's local centres in the node's own units (its rect is centred on its position, y up);
// inactive children keep their place in the tree but take none in the line.

#include "platform/class_info.h"
#include "platform/components/runtime_component.h"

namespace rt {

// Room kept free inside the node's rect, in the node's units.
struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    static void describe(RecordInfo<Padding>& r);
};

// The size each placed child gets; 0 on an axis leaves the child's own size on that axis.
struct CellSize {
    float w = 0, h = 0;
    static void describe(RecordInfo<CellSize>& r);
};

class LayoutGroup final : public RuntimeComponent<LayoutGroup, "LayoutGroup"> {
public:
    bool vertical = false;  // a column, top to bottom; else a row, left to right
    float spacing = 0;      // between neighbours along the line, in the node's units
    Padding padding;
    CellSize cell_size;

    // Asks for a layout by the end of the frame (after a change of the fields, say).
    void mark_dirty();
    bool is_dirty() const { return dirty_; }
    // Lays the children out now when something changed since the last layout.
    void layout();

    void on_activate() override;
    void on_children_changed() override { mark_dirty(); }

    static void describe(ClassInfo<LayoutGroup>& c);

private:
    void queue_layout();

    bool dirty_ = true;
};

}  // namespace rt
