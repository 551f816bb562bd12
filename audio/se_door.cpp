#include "audio/se_door.h"

#include "audio/Volume.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace game {

void se_door::describe(rt::ClassInfo<se_door>& c) {
    c.field("open", &se_door::open).field("op", &se_door::op).handler("OnOpen", &se_door::OnOpen);
}

void se_door::OnOpen() {
    start_sequence(sound_delay(), "sound_delay");
}

rt::Sequence se_door::sound_delay() {
    co_await rt::wait_seconds(0.6);
    play_cue(5);
    co_await rt::wait_seconds(0.2);
    apply_open_state();
}

void se_door::on_pause(bool paused) {
    if (!paused) apply_open_state();
}

void se_door::apply_open_state() {
    if (open.empty()) return;
    // Checked: a door given fewer than three nodes or flags reads nothing outside its lists.
    for (int k = 0; k < 3; ++k) rt::at(open, k)->set_active(rt::at(op, k));
}

}  // namespace game
