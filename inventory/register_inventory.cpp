#include "inventory/register_inventory.h"

#include "inventory/Props_button.h"
#include "platform/registry.h"

namespace game {

void register_inventory(rt::Registry& registry) {
    // Every prop's first activation (which appends its pick-up) comes before the archive
    // behaviour's, which appends the save behind it.
    registry.add<Props_button>("Props_button").order = -100;
}

}  // namespace game
