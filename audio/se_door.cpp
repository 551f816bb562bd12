/*
 * Opens a door in timed steps: OnOpen starts a sequence that plays cue 5 and then sets the active
 * flags of three nodes. The same flags are applied directly when the app resumes, without waiting
 * or cue.
 */
#include "audio/se_door.h"

#include "audio/Volume.h"
#include "platform/lint/lint_context.h"
#include "platform/node.h"
#include "platform/registry.h"

namespace game {

namespace {

constexpr std::size_t kSwitched = 3;

void lint_door(const se_door& d, rt::LintContext& ctx) {
    // A door without nodes only plays its cue; apply_open_state returns early for it too, so its
    // flags need no check.
    if (d.open.empty()) return;
    for (auto [name, size] : {std::pair{"open", d.open.size()}, std::pair{"op", d.op.size()}}) {
        if (size < kSwitched)
            ctx.error(name, "holds " + std::to_string(size) +
                                " entries; a door with nodes to open switches three, and needs "
                                "three nodes and three flags");
        else if (size > kSwitched)
            ctx.warning(
                name, "holds " + std::to_string(size) + " entries; only the first three are used");
    }
    // Stops at the shorter of the list and three: with two entries it checks open[0] and open[1],
    // and the missing third is reported above.
    for (std::size_t k = 0; k < d.open.size() && k < kSwitched; ++k)
        ctx.need(d.open[k], "open[" + std::to_string(k) + "]", "the door switches it");
}

}  // namespace

void se_door::describe(rt::ClassInfo<se_door>& c) {
    c.field("open", &se_door::open)
        .field("op", &se_door::op)
        .handler("OnOpen", &se_door::OnOpen)
        .lint(lint_door);
}

void se_door::OnOpen() {
    start_sequence(sound_delay(), "sound_delay");
}

rt::Sequence se_door::sound_delay() {
    co_await rt::wait_seconds(0.6);
    play_cue(world_ref(), 5);
    // The nodes switch 0.8 seconds after the start, 0.2 after the cue.
    co_await rt::wait_seconds(0.2);
    apply_open_state();
}

void se_door::on_pause(bool paused) {
    if (!paused) apply_open_state();
}

// With op {false, true, true}, open[0] is hidden and open[1] and open[2] are shown.
void se_door::apply_open_state() {
    if (open.empty()) return;
    // rt::at checks each index: a door given fewer than three nodes or flags reads nothing
    // outside its lists.
    for (int k = 0; k < 3; ++k) rt::at(open, k)->set_active(rt::at(op, k));
}

}  // namespace game
