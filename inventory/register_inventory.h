/*
 * Declares the inventory's registration call; forward-declaring Registry spares includers its
 * header.
 */
#pragma once

namespace rt {
class Registry;
}

namespace game {

void register_inventory(rt::Registry& registry);

}  // namespace game
