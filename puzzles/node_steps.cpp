/*
 * Helpers that switch node lists, run a delayed closing as a coroutine and parse strict decimal
 * numbers.
 */
#include "puzzles/node_steps.h"

#include <charconv>

#include "audio/Volume.h"

namespace game {

void set_active(const std::vector<rt::Node*>& nodes, bool active) {
    for (rt::Node* n : nodes) n->set_active(active);
}

namespace {

void set_live(const NodeList& nodes, bool active) {
    for (const auto& n : nodes)
        if (rt::Node* node = n.get()) node->set_active(active);
}

}  // namespace

// The lists and hide_after are taken by value so that the coroutine owns them across the wait;
// world is a reference and must outlive it. Hiding comes last because hide_after may be the node
// the sequence runs on.
RT_FREE_SEQUENCE rt::Sequence own_success(rt::World& world, double seconds, NodeList Open,
                                          NodeList close, int cue, rt::Ref<rt::Node> hide_after) {
    co_await rt::wait_seconds(seconds);
    set_live(Open, true);
    set_live(close, false);
    play_cue(world, cue);
    if (rt::Node* n = hide_after.get()) n->set_active(false);
}

std::optional<int> plain_decimal(std::string_view text) {
    if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit and accepts a minus: "12a" ends early, and "-0"
    // would pass as 0.
    if (error != std::errc() || end != text.data() + text.size() || text.front() == '-')
        return std::nullopt;
    return value;
}

}  // namespace game
