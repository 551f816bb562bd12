#pragma once
// Why a level cannot be finished, read from its scene file: the graph from the handlers that end
// it back through the click lists and what each class shows (Node.SetActive entries, the fields
// a class marks `shows()`, and what it waits for before it shows them, `opens_when`). A class
// without those marks may show every node it names; a behaviour on a shown node may act on its
// own. Nodes stand where the state holds them, or where a Node.SetParent entry puts them; what a
// class's own code moves (a prop into the bar) is not followed. Where the graph does not reach
// the end it names the first thing on the way that nothing brings about:
// "Finish.Done <- tap #door <- #door <- Password_lock #lock open <- Disk[1] at 3, which it never
// shows". It explains a verdict the search gave; it never gives one.

#include <string>

#include "app/escape_solve/play.h"

namespace rt {
class Registry;
class World;
}  // namespace rt

namespace app {

// The cause, with the nodes shown as `state` has them (null: as the scene sets them up); empty
// when the graph reaches the end, when nothing in the scene ends the level, or when the scene
// does not load.
std::string goal_cause(const PlayConfig& config, const rt::Registry& registry,
                       const rt::World* state);

}  // namespace app
