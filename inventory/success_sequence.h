#pragma once
// A solved puzzle's success: 0.2 s later its Open nodes are shown, then its Close nodes hidden (a
// node in both ends hidden), the cue source is cut and one cue played. It runs on the sound
// manager's node, which outlives panels and scenes, so closing the panel that started it does
// not cancel it.

#include <vector>

#include "platform/object.h"
#include "platform/sequence.h"

namespace rt {
class Behaviour;
class Node;
}  // namespace rt

namespace game {

using NodeList = std::vector<rt::Ref<rt::Node>>;

// Every node's own active flag is set, its parents aside; true for an empty list.
bool all_active(const NodeList& nodes);

// The steps themselves; nodes gone by then (a scene left meanwhile) are passed over.
rt::Sequence success_steps(NodeList open, NodeList close, int cue);

// Starts the steps on the sound manager, or on `starter` when there is none (then the cue step
// fails with the runtime's error).
void start_success(rt::Behaviour& starter, const NodeList& open, const NodeList& close, int cue);

}  // namespace game
