#pragma once

namespace rt {
class Registry;
}

namespace game {

// Canvas adaptation, text tools, animation triggers and the more-games panel.
void register_ui(rt::Registry& registry);

}  // namespace game
