// The window's own costs, side by side with bare SDL2 code in the same run: a frame's main
// thread before the present and the whole frame, a press, and the stall of a scene switch.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/escape/window_app.h"
#include "bare_sdl.h"
#include "platform/backends/sdl/sdl_input.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "window_data.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 1280, kH = 720;
constexpr double kDt = 1.0 / 60;

double us_since(Clock::time_point t) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The game in its window on scene "a<N>" (or `scene`), as escape starts it.
std::unique_ptr<app::WindowApp> start_game(const bench::WindowData& data, const std::string& scene,
                                           benchmark::State& state) {
    app::EscapeOptions o;
    o.data_dir = data.dir();
    o.save_dir = data.dir() / "save";
    o.scene = scene;
    o.width = kW;
    o.height = kH;
    auto game = std::make_unique<app::WindowApp>(o);
    std::string error;
    if (!game->start(&error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return game;
}

// Frames of the game and of the bare code, one after the other. range(1): 1 when a picture's
// tint changes every frame (as an animation does), 0 for frames where nothing changes.
void FrameSideBySide(benchmark::State& state) {
    bench::use_offscreen_sdl();
    int n = static_cast<int>(state.range(0));
    bool busy = state.range(1) != 0;
    bench::WindowData data("frame", {n});
    auto game = start_game(data, "a" + std::to_string(n), state);
    if (!game) return;
    bench::BareSdl bare(kW, kH);
    bare.load(data.picture_files());
    auto sprites = bench::bare_sprites(bench::bench_pictures(n), kW, kH);
    rt::Image* changing = game->host().world().find_by_id("p1")->get_component<rt::Image>();
    for (int i = 0; i < 3; ++i) {
        game->update(kDt), game->present();
        bare.draw(sprites), bare.present();
    }
    std::vector<double> game_main, game_frame, bare_main, bare_frame;
    int frame = 0;
    auto builds_before = game->renderer().draw_list().builds();
    auto patched_before = game->renderer().draw_list().patched().size();
    for (auto _ : state) {
        if (busy) changing->set_color({1, 1, 1, (++frame % 2) ? 0.5f : 1.f});
        auto t0 = Clock::now();
        game->update(kDt);
        game_main.push_back(us_since(t0));
        game->present();
        game_frame.push_back(us_since(t0));
        auto t1 = Clock::now();
        bare.draw(sprites);
        bare_main.push_back(us_since(t1));
        bare.present();
        bare_frame.push_back(us_since(t1));
    }
    auto frames = static_cast<double>(state.iterations());
    state.counters["builds"] =
        static_cast<double>(game->renderer().draw_list().builds() - builds_before) / frames;
    // Items changed in place (meaningful while no walk started the count again).
    state.counters["patched"] =
        static_cast<double>(game->renderer().draw_list().patched().size() - patched_before) /
        frames;
    state.counters["game_us"] = median(game_main);
    state.counters["bare_us"] = median(bare_main);
    state.counters["game_frame_us"] = median(game_frame);
    state.counters["bare_frame_us"] = median(bare_frame);
}

// A press on a picture's button through the window's hit test, on the list the last frame was
// drawn from, against a tap on that button (whose click saves the level).
void PressVsTap(benchmark::State& state) {
    bench::use_offscreen_sdl();
    int n = static_cast<int>(state.range(0));
    bench::WindowData data("press", {n});
    auto game = start_game(data, "a" + std::to_string(n), state);
    if (!game) return;
    rt::World& world = game->host().world();
    int index = n / 2 - (n / 2) % 3;
    rt::Node* target = world.find_by_id("p" + std::to_string(index));
    auto* button = target->get_component<rt::Button>();
    auto sprite = bench::bare_sprites(bench::bench_pictures(n), kW, kH)[index];
    rt::Vec2 pixel{sprite.rect.x + sprite.rect.w / 2, sprite.rect.y + sprite.rect.h / 2};
    game->update(kDt), game->present();
    std::vector<double> press, tap;
    for (auto _ : state) {
        world.begin_frame(kDt);
        auto t0 = Clock::now();
        rt::Button* hit =
            rt::press_at(world, game->renderer().draw_list(), rt::View::of(world, kW, kH), pixel);
        press.push_back(us_since(t0));
        if (hit != button) state.SkipWithError("the press missed its button");
        auto t1 = Clock::now();
        world.tap(*button);
        tap.push_back(us_since(t1));
        world.end_frame();
    }
    state.counters["press_us"] = median(press);
    state.counters["tap_us"] = median(tap);
}

// The main thread's frames from asking for scene "b<N>" until it is shown, each against a
// frame of the new scene once it runs. range(1): 1 for a background load released at once, 0
// for a direct load. A fresh game every time, so that the new pictures are new to it.
void SceneSwitch(benchmark::State& state) {
    bench::use_offscreen_sdl();
    int n = static_cast<int>(state.range(0));
    bool background = state.range(1) != 0;
    bench::WindowData data("switch", {n});
    std::vector<double> hitch, extra, frames;
    std::string next = "b" + std::to_string(n);
    for (auto _ : state) {
        auto game = start_game(data, "a" + std::to_string(n), state);
        if (!game) return;
        for (int i = 0; i < 5; ++i) game->update(kDt), game->present();
        auto& scenes = game->host().scenes();
        std::vector<double> during;
        for (int i = 0; i < 2000 && scenes.active_scene() != next; ++i) {
            auto t0 = Clock::now();
            // Asked for between frames: the cost is the first frame's, as for a click's.
            if (i == 0 && background) scenes.load_async(next)->release();
            if (i == 0 && !background) scenes.load(next);
            game->update(kDt);
            game->present();
            during.push_back(us_since(t0));
        }
        std::vector<double> after;
        for (int i = 0; i < 5; ++i) {
            auto t0 = Clock::now();
            game->update(kDt);
            game->present();
            after.push_back(us_since(t0));
        }
        // The first frame of the new scene draws its pictures for the first time.
        during.push_back(after.front());
        double normal = median({after.begin() + 1, after.end()});
        double longest = *std::max_element(during.begin(), during.end());
        double sum = 0;
        for (double d : during) sum += std::max(0.0, d - normal);
        hitch.push_back(longest - normal);
        extra.push_back(sum);
        frames.push_back(static_cast<double>(during.size()));
        state.SetIterationTime((longest - normal) * 1e-6);
    }
    state.counters["hitch_us"] = median(hitch);
    state.counters["extra_us"] = median(extra);
    state.counters["frames"] = median(frames);
}

}  // namespace

BENCHMARK(FrameSideBySide)->Args({1000, 0})->Args({1000, 1})->Args({5000, 0})->Args({5000, 1});
BENCHMARK(PressVsTap)->Arg(1000);
BENCHMARK(SceneSwitch)
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Args({5000, 1})
    ->Args({5000, 0})
    ->UseManualTime()
    ->Iterations(7);
