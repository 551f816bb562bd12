#pragma once
// A door that, after a delay, plays the unlock cue and switches three nodes to their open state;
// it applies that state again whenever the app comes back from the background.

#include <vector>

#include "platform/behaviour.h"
#include "platform/class_info.h"

namespace game {

class se_door : public rt::Behaviour {
public:
    std::vector<rt::Ref<rt::Node>> open;
    std::vector<bool> op;  // op[k] is the active flag open[k] gets

    void OnOpen();
    void on_pause(bool paused) override;
    rt::Sequence sound_delay();

    static void describe(rt::ClassInfo<se_door>& c);

private:
    void apply_open_state();
};

}  // namespace game
