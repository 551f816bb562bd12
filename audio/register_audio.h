/*
 * Declares the call that adds the audio behaviours to a registry.
 */
#pragma once

namespace rt {
class Registry;
}

namespace game {

void register_audio(rt::Registry& registry);

}  // namespace game
