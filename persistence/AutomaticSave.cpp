#include "persistence/AutomaticSave.h"

#include "inventory/prop_slot.h"

namespace game {

void AutomaticSave::on_first_activation() {
    rt::World& world = world_ref();
    for (std::size_t i = 0; i < props.size(); ++i)
        repick_prop(world, props[i], static_cast<int>(i));
}

}  // namespace game
