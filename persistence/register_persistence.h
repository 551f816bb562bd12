/*
 * Declares the call that adds the persistence components to a registry.
 */
#pragma once

namespace rt {
class Registry;
}

namespace game {

void register_persistence(rt::Registry& registry);

}  // namespace game
