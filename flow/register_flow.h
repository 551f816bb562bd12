/*
 * Declares the one call that adds the flow behaviours to a registry.
 */
#pragma once

namespace rt {
class Registry;
}

namespace game {

void register_flow(rt::Registry& registry);

}  // namespace game
