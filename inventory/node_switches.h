#pragma once
// The switches a watcher decides in one pass, applied at the end: a node or button mentioned
// more than once takes the last state asked for, and only a state that differs from the one it
// has is set. So a watcher that hides its nodes and shows them again in the same pass leaves
// them alone, with no activation calls and no sequences cancelled.

#include <functional>
#include <utility>
#include <vector>

namespace rt {
class Button;
class Node;
}  // namespace rt

namespace game {

class NodeSwitches {
public:
    void set_active(rt::Node& node, bool active);
    void set_enabled(rt::Button& button, bool enabled);
    // Sets what differs, in the order first asked for; `switched_on` hears of every node it
    // activates.
    void apply(const std::function<void(rt::Node&)>& switched_on = {});

private:
    std::vector<std::pair<rt::Node*, bool>> active_;
    std::vector<std::pair<rt::Button*, bool>> enabled_;
};

}  // namespace game
