/*
 * Tests marker nodes by their active flags and runs the delayed steps of a solved puzzle, with
 * start_success choosing the behaviour that owns them.
 */
#include "inventory/success_sequence.h"

#include "audio/Volume.h"
#include "inventory/field_checks.h"
#include "platform/node.h"

namespace game {

namespace {

bool marker_active(const NodeList& nodes, std::size_t i) {
    return need(nodes[i], [i] { return "marker[" + std::to_string(i) + "]"; }).active_self();
}

}  // namespace

// Stops at the first inactive marker, so a gone node behind it goes unnoticed: active, inactive,
// gone gives false without an error.
bool all_active(const NodeList& nodes) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (!marker_active(nodes, i)) return false;
    return true;
}

bool none_active(const NodeList& nodes) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (marker_active(nodes, i)) return false;
    return true;
}

// The lists are taken by value because the steps resume after the caller has returned, when
// references to its lists could dangle.
RT_FREE_SEQUENCE rt::Sequence success_steps(rt::World& world, NodeList open, NodeList close,
                                            int cue) {
    co_await rt::wait_seconds(0.2);
    for (auto& n : open)
        if (n) n->set_active(true);
    for (auto& n : close)
        if (n) n->set_active(false);
    // Must come before the new cue, which it would otherwise cut.
    stop_cues(world);
    play_cue(world, cue);
}

void start_success(rt::Behaviour& starter, const NodeList& open, const NodeList& close, int cue) {
    rt::World& world = starter.world_ref();
    Volume* volume = Volume::volume(world).get();
    rt::Behaviour& owner = volume ? *volume : starter;
    owner.start_sequence(success_steps(world, open, close, cue), "success");
}

}  // namespace game
