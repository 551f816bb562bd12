// What the page's test surface (window.escapeWeb) asks the game: where a tap reaches a node's
// button, and the tree as escape-run dumps it, so that a browser test can play a walkthrough
// script by real taps and compare the end state with a headless run.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/escape_run/session.h"
#include "app/web/web_app.h"
#include "platform/backends/common/draw_list.h"
#include "platform/backends/common/view.h"
#include "platform/components/button.h"
#include "platform/node.h"
#include "platform/world.h"

namespace app {

namespace {

rt::Node* find(rt::World& world, const std::string& target) {
    if (target.size() > 1 && target.front() == '#') return world.find_by_id(target.substr(1));
    return world.find_node(target);
}

bool below(const rt::Node* node, const rt::Node* top) {
    for (; node; node = node->parent())
        if (node == top) return true;
    return false;
}

// A pixel of the frame where a press reaches the node's button: the centre of one of the node's
// pictures or labels, else a point of a grid over it, topmost first.
std::string point_of(WebApp& game, const std::string& target) {
    rt::World& world = game.host().world();
    rt::Node* node = find(world, target);
    auto* button = node ? node->get_component<rt::Button>() : nullptr;
    if (!button) return "";
    rt::Vec2 pixels = game.frame_size();
    auto view = rt::View::of(world, static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    auto items = rt::collect_draw_items(world);
    constexpr int kGrid = 9;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!below(it->node, node)) continue;
        for (int k = 0; k < kGrid * kGrid; ++k) {
            // The centre first, then the grid row by row.
            int i = (k + kGrid * kGrid / 2) % (kGrid * kGrid);
            float u = (static_cast<float>(i % kGrid) + 0.5f) / kGrid - 0.5f;
            float v = (static_cast<float>(i / kGrid) + 0.5f) / kGrid - 0.5f;
            rt::Vec2 at = it->at({u * it->size.x, v * it->size.y});
            rt::Vec2 p = view.to_pixels(at);
            if (p.x < 0 || p.y < 0 || p.x >= pixels.x || p.y >= pixels.y) continue;
            if (rt::pick_button(items, view.to_world(p)) != button) continue;
            return std::to_string(p.x) + " " + std::to_string(p.y);
        }
    }
    return "";
}

std::string dump(WebApp& game, const std::string& target) {
    rt::World& world = game.host().world();
    rt::Node* top = target.empty() ? nullptr : find(world, target);
    if (!target.empty() && !top) return "no node " + target + "\n";
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&bytes, &size);
    if (!out) return "";
    dump_tree(world, top, out);
    std::fclose(out);
    std::string text(bytes, size);
    std::free(bytes);
    return text;
}

}  // namespace

}  // namespace app

extern "C" {

__attribute__((used)) const char* escape_point_of(app::WebApp* game, const char* target) {
    game->answer = app::point_of(*game, target);
    return game->answer.c_str();
}

__attribute__((used)) const char* escape_dump(app::WebApp* game, const char* target) {
    game->answer = app::dump(*game, target);
    return game->answer.c_str();
}
}
