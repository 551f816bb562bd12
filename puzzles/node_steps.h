#pragma once
// Small steps the puzzles share: switching checked nodes, a puzzle's own success steps on its
// node, and numbers that scene texts must write plainly.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/sequence.h"
#include "puzzles/puzzle_tool.h"

namespace game {

// Sets every node's own active flag, in list order. The caller has checked the nodes.
void set_active(const std::vector<rt::Node*>& nodes, bool active);

// A puzzle's own success steps. They run on its node in `world`, so deactivating the node stops
// them. After `seconds` they show Open, then hide close, then play cue over whatever already
// sounds (the cue source is not cut), then deactivate `hide_after` when set. Nodes gone by then
// are passed over.
rt::Sequence own_success(rt::World& world, double seconds, NodeList Open, NodeList close, int cue,
                         rt::Ref<rt::Node> hide_after = {});

// Reads a number 0 or above written plainly: digits only, no sign or blank, no leading zero
// ("0" itself is one). Gives none otherwise, and for one beyond an int.
std::optional<int> plain_decimal(std::string_view text);

}  // namespace game
