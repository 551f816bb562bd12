#pragma once
// The network notice's signal indicator: its child nodes light up one after another, one more
// every 0.5 s of real time, then all go dark and the cycle starts again.

#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace game {

class NetworkErrorWindow : public rt::Behaviour {
public:
    // The child nodes, collected each time the node becomes active.
    std::vector<rt::Ref<rt::Node>> signal;

    void on_activate() override;
    void on_deactivate() override;

    static void describe(rt::ClassInfo<NetworkErrorWindow>& c);

private:
    rt::Sequence UpdateSignal();
    rt::SequenceHandle running_;
};

}  // namespace game
