#pragma once
// Small steps the puzzles share: switching checked nodes, a puzzle's own success steps on its
// node, and numbers that scene texts must write plainly.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/sequence.h"
#include "puzzles/puzzle_tool.h"

namespace game {

// Sets every node's own active flag, in list order; the nodes were checked before.
void set_active(const std::vector<rt::Node*>& nodes, bool active);

// A puzzle's own success steps, run on its node in `world`, so that deactivating the node stops
// them:
// after `seconds`, Open shown, then close hidden, then cue played over whatever already sounds
// (the cue source is not cut), then `hide_after` deactivated when set. Nodes gone by then are
// passed over.
rt::Sequence own_success(rt::World& world, double seconds, NodeList Open, NodeList close, int cue,
                         rt::Ref<rt::Node> hide_after = {});

// A number 0 or above written plainly: digits only, no sign or blank, no leading zero ("0"
// itself is one); none otherwise, and beyond an int.
std::optional<int> plain_decimal(std::string_view text);

}  // namespace game
