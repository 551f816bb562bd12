#pragma once
// Close-ups as machines of their own. While a close-up is shown only its buttons can be tapped
// (a shade: a reachable button whose node holds other reachable buttons). A wheel in it is a
// part of the close-up that one button at a time turns and that nothing else touches: the nodes
// that button's lists and the components they call name lie below one node, below the shade,
// that holds no other reachable button, nothing inside names anything outside, and from outside
// only reads (its view: the nodes there that an outside field or call names) and whole resets
// (every node the wheel moves changed by one list) come in. Its faces (Face0, Face1, ...) are
// then worth telling apart only where the view changes: the search turns a wheel to the next
// face whose view differs in one go, and a wheel no outside place reads not at all. The faces
// skipped are saved states as reachable from and as able to reach what a turned wheel is, since
// the wheel comes round (checked), so no verdict changes; the wheels of a close-up that never
// touch each other are set one by one, their faces no longer multiplied together.

#include <optional>
#include <string>
#include <vector>

#include "app/escape_solve/footprints.h"
#include "app/escape_solve/reach.h"

namespace rt {
class World;
}

namespace app {

class Play;

struct Wheel {
    // The button tapped first, and the node below which the wheel lies.
    std::string target;
    std::string top;
    // The nodes inside that places outside read.
    std::vector<std::string> view;
    // Per outside place that changes nodes inside, those nodes.
    std::vector<std::vector<std::string>> resets;
};

// The wheels among the reachable buttons of a world in a close-up, by target; none elsewhere.
std::vector<Wheel> find_wheels(rt::World& world, const Reach& reach, const SceneReferences& refs);

// A wheel turned round once from where it stands (in the world given, which it changes): the
// targets tapped up to the first face whose view differs, or none when no face's does. Nullopt
// when it does not come round within a turn of 64 taps, when a tap changes, covers or shows
// anything outside it, leaves or ends the level, or when a reset does not change every node it
// moves.
struct WheelTurn {
    std::vector<std::string> targets;
};
std::optional<WheelTurn> turn_wheel(Play& play, const Wheel& wheel);

}  // namespace app
