#include "platform/components/layout_group.h"
#include "platform/world.h"

// Layout groups whose children changed, laid out once at the end of the frame.

namespace rt {

void World::request_layout(LayoutGroup& group) {
    layouts_due_.emplace_back(&group);
}

void World::apply_layouts() {
    // Laying out moves children without telling their parent: no new requests come of it.
    auto due = std::move(layouts_due_);
    layouts_due_.clear();
    for (auto& r : due)
        if (LayoutGroup* g = r.get()) g->layout();
}

}  // namespace rt
