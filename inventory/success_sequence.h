#pragma once
// A solved puzzle's success: 0.2 s later it shows its Open nodes, then hides its Close nodes (a
// node in both ends hidden), cuts the cue source and plays one cue. Also the marker tests.
// The steps run on a node that outlives panels and scenes (the puzzle tool's, in puzzles/, or
// for the props below it the sound manager's), so closing the panel that started them does not
// cancel them.

#include <vector>

#include "platform/object.h"
#include "platform/sequence.h"

namespace rt {
class Behaviour;
class Node;
class World;
}  // namespace rt

namespace game {

using NodeList = std::vector<rt::Ref<rt::Node>>;

// True when every node's own active flag is set, its parents aside, and for an empty list. A
// node that is gone throws the runtime's error naming it ("marker[2]").
bool all_active(const NodeList& nodes);
// True when no node's own active flag is set, and for an empty list.
bool none_active(const NodeList& nodes);

// The steps themselves, run on the sound manager of `world` (which outlives its sequences).
// Nodes gone by then (a scene left meanwhile) are passed over.
rt::Sequence success_steps(rt::World& world, NodeList open, NodeList close, int cue);

// Starts the steps on the sound manager, for behaviours below the puzzle tool. Without one they
// run on `starter`, and the cue step fails with the runtime's error.
void start_success(rt::Behaviour& starter, const NodeList& open, const NodeList& close, int cue);

}  // namespace game
