#include "inventory/register_inventory.h"

#include "inventory/Props_button.h"
#include "platform/registry.h"

namespace game {

void register_inventory(rt::Registry& registry) {
    registry.add<Props_button>("Props_button");
}

}  // namespace game
