/*
 * Declares the one call that registers this folder's classes.
 */
#pragma once

namespace rt {
class Registry;
}

namespace game {

void register_ads(rt::Registry& registry);

}  // namespace game
