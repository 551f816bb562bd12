#pragma once
// What the dial locks share: after every input a lock compares its state with its answer and,
// while its prompt node is active, opens through its own sequence: 0.3 s, cue 5, 0.4 s, then it
// switches its nodes. The sequence belongs to the lock's node; deactivated before the switch,
// the lock stays shut with its input as it was.

#include <initializer_list>

#include "platform/behaviour.h"
#include "platform/node.h"

namespace game {

class DialLock : public rt::Behaviour {
protected:
    void start_opening();
    // The last step of the opening. Checks every node it switches before switching the first.
    virtual void switch_nodes() = 0;

private:
    rt::Sequence delay_time();
};

struct Switch {
    rt::Node* node;
    bool active;
};

// Switches in list order. The caller builds the list, finding every node, before the first
// switch.
void switch_in_order(std::initializer_list<Switch> switches);

}  // namespace game
