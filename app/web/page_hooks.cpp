// What the page's test surface (window.escapeWeb) asks the game: where a tap reaches a node's
// button (or what is drawn over it) or closes the ad on screen, the active scene, the world's
// clock, the notice that progress is not kept, and the tree as escape-run dumps it, so that a
// browser test can play a walkthrough script by real taps and compare its states with a
// headless run.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/escape_run/session.h"
#include "app/web/web_app.h"
#include "platform/backends/common/draw_list.h"
#include "platform/backends/common/tap_point.h"
#include "platform/backends/common/view.h"
#include "platform/components/button.h"
#include "platform/node.h"
#include "platform/scene/scene_manager.h"
#include "platform/world.h"

namespace app {

namespace {

rt::Node* find(rt::World& world, const std::string& target) {
    if (target.size() > 1 && target.front() == '#') return world.find_by_id(target.substr(1));
    return world.find_node(target);
}

// A pixel of the frame where a press reaches the node's button: the centre of one of the node's
// pictures or labels, else a point of a grid over it, topmost first; none while an ad covers the
// game, nor under a banner.
std::string point_of(WebApp& game, const std::string& target) {
    rt::World& world = game.host().world();
    rt::Node* node = find(world, target);
    auto* button = node ? node->get_component<rt::Button>() : nullptr;
    if (!button || game.overlay().is_showing()) return "";
    rt::Vec2 pixels = game.frame_size();
    auto banners = game.overlay().banner_rects(pixels);
    auto under_banner = [&](rt::Vec2 p) {
        for (const auto& r : banners)
            if (r.contains(p)) return true;
        return false;
    };
    auto view = rt::View::of(world, static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    auto items = rt::collect_draw_items(world);
    constexpr int kGrid = 9;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->node != node && !node->is_ancestor_of(it->node)) continue;
        for (int k = 0; k < kGrid * kGrid; ++k) {
            // The centre first, then the grid row by row.
            int i = (k + kGrid * kGrid / 2) % (kGrid * kGrid);
            float u = (static_cast<float>(i % kGrid) + 0.5f) / kGrid - 0.5f;
            float v = (static_cast<float>(i / kGrid) + 0.5f) / kGrid - 0.5f;
            rt::Vec2 at = it->at({u * it->size.x, v * it->size.y});
            rt::Vec2 p = view.to_pixels(at);
            if (p.x < 0 || p.y < 0 || p.x >= pixels.x || p.y >= pixels.y || under_banner(p))
                continue;
            if (rt::pick_button(items, view.to_world(p)) != button) continue;
            return std::to_string(p.x) + " " + std::to_string(p.y);
        }
    }
    return "";
}

// What takes a press at the centre of the node's topmost picture or label instead of its
// button: the path of the topmost node drawn there, or why there is none.
std::string in_the_way(WebApp& game, const std::string& target) {
    rt::World& world = game.host().world();
    rt::Node* node = find(world, target);
    if (!node) return "no node " + target;
    if (game.overlay().is_showing()) return "an ad";
    return rt::drawn_over(rt::collect_draw_items(world), *node);
}

// The close button's centre while an ad shows and may be closed; "wait" during an
// interstitial's countdown, "" with no ad.
std::string ad_close_point(WebApp& game) {
    const rt::AdsOverlay& overlay = game.overlay();
    if (!overlay.is_showing()) return "";
    if (!overlay.can_close(game.host().world().time().real_time)) return "wait";
    rt::PixelRect r = overlay.close_button(game.frame_size());
    return std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2);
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

__attribute__((used)) const char* escape_in_the_way(app::WebApp* game, const char* target) {
    game->answer = app::in_the_way(*game, target);
    return game->answer.c_str();
}

__attribute__((used)) const char* escape_ad_close_point(app::WebApp* game) {
    game->answer = app::ad_close_point(*game);
    return game->answer.c_str();
}

__attribute__((used)) double escape_time(app::WebApp* game) {
    return game->host().world().time().real_time;
}

__attribute__((used)) const char* escape_scene(app::WebApp* game) {
    game->answer = game->host().scenes().active_scene();
    return game->answer.c_str();
}

// "Your progress can't be saved: ..." while the files are not kept, "" otherwise.
__attribute__((used)) const char* escape_save_notice(app::WebApp* game) {
    game->answer = game->host().world().save_notice();
    return game->answer.c_str();
}
}
