/*
 * Finds animation clips whose start events lead back to themselves, and label texts over the byte
 * limit. The clip rule turns the calls recorded for the scene into a graph, whose points are a
 * player with a clip name and whose edges are the Play calls fired at a clip's start, and searches
 * it from the clips of the player under check. The graph is built anew for each player and nothing
 * is kept between runs.
 */
#include "platform/lint/runtime_lint.h"

#include <cstdio>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/components/animation_player.h"
#include "platform/components/text.h"
#include "platform/data_limits.h"
#include "platform/lint/lint_context.h"

namespace rt {

namespace {

using Clip = std::pair<const AnimationPlayer*, std::string>;

// One edge of the graph; call points into the scene's list and gives a finding its place.
struct Start {
    Clip to;
    const BoundCall* call;
};

// Every clip a clip's start events play, over the scene: the events that fire as it starts.
std::map<Clip, std::vector<Start>> start_edges(const LintScene& scene) {
    std::map<Clip, std::vector<Start>> out;
    for (const auto& call : scene.calls) {
        // Keeps Play calls with a clip name that are written in a player's own events; a click
        // list, for example, does not fire when a clip starts.
        if (call.from.component != "AnimationPlayer" || call.cls != "AnimationPlayer" ||
            call.handler != "Play" || !call.arg || !call.arg->is_string() || !call.from.node)
            continue;
        std::size_t clip = 0, event = 0;
        char end = 0;
        // Reads "clips[2].events[0]" as clip 2, event 0. The %c is there to check the closing
        // bracket, since sscanf's count says nothing about literal text after the last conversion.
        if (std::sscanf(call.from.field.c_str(), "clips[%zu].events[%zu%c", &clip, &event, &end) !=
                3 ||
            end != ']')
            continue;
        const auto* from = call.from.node->get_component<AnimationPlayer>();
        const auto* to = dynamic_cast<const AnimationPlayer*>(call.target);
        // The indices were read from text, so they are checked against the real lists before use.
        if (!from || !to || clip >= from->clips.size() || event >= from->clips[clip].events.size())
            continue;
        // What a start fires: the events at its very beginning.
        float t = from->clips[clip].events[event].time;
        // Times above -1 and up to 0 count as the start: -0.5 and 0 make an edge, -1 and 0.01 do
        // not.
        if (t <= -1.f || t > 0.f) continue;
        out[{from, from->clips[clip].name}].push_back({{to, call.arg->get<std::string>()}, &call});
    }
    return out;
}

// Depth-first search for goal. seen ends loops that do not pass through it: looking for A, with B
// and C starting each other, the second visit to B returns false.
bool leads_to(const Clip& from, const Clip& goal, const std::map<Clip, std::vector<Start>>& edges,
              std::set<Clip>& seen) {
    if (!seen.insert(from).second) return false;
    auto it = edges.find(from);
    if (it == edges.end()) return false;
    for (const auto& s : it->second)
        if (s.to == goal || leads_to(s.to, goal, edges, seen)) return true;
    return false;
}

}  // namespace

void lint_clip_starts(const AnimationPlayer& player, LintContext& ctx) {
    auto edges = start_edges(ctx.scene());
    for (const auto& clip : player.clips) {
        Clip self{&player, clip.name};
        auto it = edges.find(self);
        if (it == edges.end()) continue;
        for (const auto& s : it->second) {
            std::set<Clip> seen;
            // The first test lets a clip that starts itself through to the error; the search finds
            // longer loops, such as A to B to A.
            if (s.to != self && !leads_to(s.to, self, edges, seen)) continue;
            ctx.error(*s.call, "plays \"" + s.to.second + "\" on " + s.to.first->node()->path() +
                                   " as \"" + clip.name +
                                   "\" starts, and that start leads back to it: the clips start "
                                   "each other without end, and the game stops them");
            // One finding per clip is enough, even if several of its events lead back.
            break;
        }
    }
}

// The label itself is not needed, as calls already goes by the current component. The size is in
// bytes, so a character that takes two in UTF-8 counts twice; a text exactly at the limit passes.
void lint_label_calls(const Text&, LintContext& ctx) {
    for (const BoundCall* call : ctx.calls("SetText"))
        if (call->arg && call->arg->is_string() &&
            call->arg->get_ref<const std::string&>().size() > limits::kLabelBytes)
            ctx.error(*call, "sets a label of " +
                                 std::to_string(call->arg->get_ref<const std::string&>().size()) +
                                 " bytes; a label holds at most " +
                                 std::to_string(limits::kLabelBytes) + ", and the rest is cut");
}

}  // namespace rt
