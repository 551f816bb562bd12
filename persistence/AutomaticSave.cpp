#include "persistence/AutomaticSave.h"

#include "inventory/prop_slot.h"
#include "persistence/level_in_progress.h"
#include "persistence/level_lint.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace game {

void AutomaticSave::describe(rt::ClassInfo<AutomaticSave>& c) {
    // Re-picks the props after their own first activations.
    c.order(100).field("props", &AutomaticSave::props).lint(lint_repick);
}

void AutomaticSave::on_first_activation() {
    rt::World& world = world_ref();
    // Another level's slots are not this level's props.
    if (!holds_level(world.prefs(), world.scene().name)) return;
    for (std::size_t i = 0; i < props.size(); ++i)
        repick_prop(world, props[i], static_cast<int>(i));
}

}  // namespace game
