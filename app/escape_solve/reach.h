#pragma once
// The buttons a player can tap now: active in hierarchy, enabled, and reached by a tap somewhere
// on their pictures or labels (the window's hit test: the topmost item under the pointer leads to
// the nearest button at or above it), each named as escape-run's tap finds it.

#include <string>
#include <vector>

namespace rt {
class World;
}

namespace app {

struct Reach {
    // "#id", else the node's path, in tree order.
    std::vector<std::string> targets;
    // Paths of reachable buttons that neither an id nor a path finds again (a name its siblings
    // share): a walkthrough could not tap them.
    std::vector<std::string> unnamed;
};

Reach reachable_buttons(rt::World& world);

}  // namespace app
