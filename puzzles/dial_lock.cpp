/*
 * Runs the delayed opening as a sequence, so the input handler that calls start_opening returns
 * before any node is switched, and switch_nodes comes last.
 */
#include "puzzles/dial_lock.h"

#include "audio/Volume.h"

namespace game {

void DialLock::start_opening() {
    start_sequence(delay_time(), "delay_time");
}

rt::Sequence DialLock::delay_time() {
    co_await rt::wait_seconds(0.3);
    play_cue(world_ref(), 5);
    co_await rt::wait_seconds(0.4);
    switch_nodes();
}

void switch_in_order(std::initializer_list<Switch> switches) {
    for (const Switch& s : switches) s.node->set_active(s.active);
}

}  // namespace game
