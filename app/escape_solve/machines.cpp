/*
 * Picks out the wheels of a close-up from the scene's references, then proves each by turning it.
 * find_wheels looks only at the reachable buttons and the references, and yields candidates with
 * their view and resets. turn_wheel taps such a candidate until its nodes read as they did at
 * first, comparing hashes and target lists of everything else after each tap, and gives up at the
 * first sign that the part is not closed. It changes the world it is given, so the caller must be
 * able to spare that play.
 */
#include "app/escape_solve/machines.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "app/escape_solve/play.h"
#include "platform/node.h"
#include "platform/world.h"

namespace app {

namespace {

// A wheel that has not come round after so many taps is taken for no wheel.
constexpr int kLongestTurn = 64;

// Cuts the last part off one path until the other lies under it: "/A/B/C" and "/A/B/D/E" meet at
// "/A/B". Paths with no shared node give "/".
std::string common_top(const std::string& a, const std::string& b) {
    std::string top = a;
    while (!under(b, top)) {
        std::size_t slash = top.rfind('/');
        if (slash == 0 || slash == std::string::npos) return "/";
        top.resize(slash);
    }
    return top;
}

// The flags and places of every node outside `top`: what covers, shows or opens things.
std::size_t outside(rt::World& world, const std::string& top) {
    std::string all;
    std::function<void(const rt::Node&)> walk = [&](const rt::Node& n) {
        // Stopping here leaves out the whole subtree of top, so turning the wheel alone does not
        // change the hash.
        if (n.path() == top) return;
        all += node_text(n, false) + ";";
        for (const auto& child : n.children()) walk(*child);
    };
    for (rt::Node* root : world.roots()) walk(*root);
    return std::hash<std::string>{}(all);
}

std::size_t view_of(rt::World& world, const std::vector<std::string>& view) {
    std::string all;
    // A path with no node adds nothing, so a node that appears or goes away changes the text just
    // as a changed one does.
    for (const std::string& path : view)
        if (const rt::Node* n = world.find_node(path)) all += node_text(*n, true) + ";";
    return std::hash<std::string>{}(all);
}

struct Targets {
    std::vector<std::string> in, out;
};

Targets split(rt::World& world, const std::string& top) {
    Targets t;
    for (const std::string& target : reachable_buttons(world).targets) {
        // A target whose path comes back empty is counted as outside.
        std::string path = path_of(world, target);
        (!path.empty() && under(path, top) ? t.in : t.out).push_back(target);
    }
    return t;
}

}  // namespace

std::vector<Wheel> find_wheels(rt::World& world, const Reach& reach, const SceneReferences& refs) {
    std::vector<Wheel> wheels;
    if (refs.empty()) return wheels;
    std::vector<std::string> paths;
    for (const std::string& target : reach.targets) paths.push_back(path_of(world, target));
    auto holds_another = [&](std::size_t i) {
        for (std::size_t j = 0; j < paths.size(); ++j)
            if (j != i && !paths[i].empty() && under(paths[j], paths[i]) && paths[j] != paths[i])
                return true;
        return false;
    };
    std::vector<std::string> shades;
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (holds_another(i)) shades.push_back(paths[i]);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].empty() || holds_another(i)) continue;
        auto shade = std::find_if(shades.begin(), shades.end(),
                                  [&](const std::string& s) { return under(paths[i], s); });
        if (shade == shades.end()) continue;
        std::string top = paths[i];
        for (const std::string& p : refs.of_button(paths[i])) top = common_top(top, p);
        // With the shade at "/S", a button "/S/W/B" that names "/S/W/F" gets the top "/S/W". If it
        // also names "/S/X", the top widens to "/S", the shade itself, and the button is passed
        // over.
        if (!under(top, *shade) || top == *shade) continue;
        bool alone = true;
        for (std::size_t j = 0; j < paths.size(); ++j)
            if (j != i && under(paths[j], top)) alone = false;
        if (!alone || refs.reaches_out(top)) continue;
        SceneReferences::Inbound in = refs.into(top);
        if (in.opaque) continue;
        Wheel w{reach.targets[i], top, {in.read.begin(), in.read.end()}, {}};
        // turn_wheel looks nodes up in these lists by binary search, so each must be in sorted
        // order.
        for (const auto& [from, nodes] : in.changed)
            w.resets.emplace_back(nodes.begin(), nodes.end());
        wheels.push_back(std::move(w));
    }
    return wheels;
}

std::optional<WheelTurn> turn_wheel(Play& play, const Wheel& wheel) {
    rt::World& world = play.world();
    const rt::Node* top = world.find_node(wheel.top);
    if (!top) return std::nullopt;
    NodeReadings start;
    read_nodes(*top, start);
    // The hashes and the outside targets are taken before the first tap, as each later step is
    // compared with where the wheel stood at first and not with the step before.
    const std::size_t around = outside(world, wheel.top);
    const std::vector<std::string> reach_out = split(world, wheel.top).out;
    const std::size_t view = view_of(world, wheel.view);
    std::set<std::string> moving;
    std::vector<std::string> targets;
    std::optional<std::size_t> differs;
    for (int step = 0; step < kLongestTurn; ++step) {
        Targets now = split(world, wheel.top);
        // Each face must offer exactly one button inside the wheel. It may be a different one from
        // face to face, but the first has to be the one find_wheels named.
        if (now.in.size() != 1 || (step == 0 && now.in.front() != wheel.target))
            return std::nullopt;
        targets.push_back(now.in.front());
        try {
            play.tap(now.in.front());
        } catch (const SolveError&) {
            return std::nullopt;
        }
        if (!play.ended().empty() || play.left() || play.settle_cut()) return std::nullopt;
        if (outside(world, wheel.top) != around || split(world, wheel.top).out != reach_out)
            return std::nullopt;
        // Only the first change of the view is kept, as the number of taps made so far; the turn
        // still goes on, because the wheel must be shown to come round.
        if (!differs && view_of(world, wheel.view) != view) differs = targets.size();
        NodeReadings here;
        top = world.find_node(wheel.top);
        if (!top) return std::nullopt;
        read_nodes(*top, here);
        // Equal sizes, together with every path being found in start below, mean that the same
        // nodes are there and only their values can differ.
        if (here.size() != start.size()) return std::nullopt;
        for (const auto& [path, value] : here)
            if (start.find(path) == start.end())
                return std::nullopt;
            else if (start.at(path) != value)
                moving.insert(path);
        if (here != start) continue;
        // Round: every whole reset must change each node the wheel moves.
        for (const auto& reset : wheel.resets)
            for (const std::string& path : moving)
                if (!std::binary_search(reset.begin(), reset.end(), path)) return std::nullopt;
        WheelTurn turn;
        // If the view first differs after the second of three taps, the first two targets are
        // returned. If it never differs the list stays empty, which says the wheel need not be
        // turned, while nullopt says it is no wheel.
        if (differs) turn.targets.assign(targets.begin(), targets.begin() + *differs);
        return turn;
    }
    return std::nullopt;
}

}  // namespace app
