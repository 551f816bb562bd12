// One frame of a level whose behaviours compare node state every frame, and loading a scene file.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "inventory/Props_button.h"
#include "level_fixture.h"
#include "platform/scene/scene_loader.h"

namespace {

// Shows an indicator while a watched picture shows a given texture, as the item-use checks do.
class Watcher : public rt::Behaviour {
public:
    // `watched` and `indicator` must be set before the first frame, since on_frame uses both
    // without a test.
    rt::Ref<rt::Image> watched;
    rt::Texture* texture = nullptr;
    rt::Ref<rt::Node> indicator;
    // Compares pointers, not pictures, and sets the flag every frame even when it stays the same,
    // so that repeated call is part of the measured cost.
    void on_frame() override { indicator->set_active(watched->texture() == texture); }
    static void describe(rt::ClassInfo<Watcher>&) {}
};

// Times a frame in which 1,000 watchers look at one shared picture beside a bar of 100 props. The
// picture shows item1 and watcher i waits for item i % 8, so 125 indicators are on if the
// resources give one pointer per name.
void FrameOfWatchers(benchmark::State& state) {
    bench::Level l(1000, "frame");
    l.registry.add<Watcher>("Watcher");
    auto& world = *l.world;
    auto ui = std::make_unique<rt::Node>("UI");
    auto* view = ui->add_child(std::make_unique<rt::Node>("View"))->add_component<rt::Image>();
    view->set_texture(world.resources().texture("mate1/item1"));
    rt::Node* bar = ui->add_child(std::make_unique<rt::Node>("Bar"));
    rt::Node* marker = ui->add_child(std::make_unique<rt::Node>("Marker"));
    marker->add_component<rt::Button>();
    for (int i = 0; i < 100; ++i) {
        auto prop = std::make_unique<rt::Node>("prop" + std::to_string(i));
        prop->add_component<rt::Image>();
        prop->add_component<rt::Button>();
        auto* p = prop->add_component<game::Props_button>();
        // The props share one marker and one bar; savenu runs from 0 to 99, so no two have the
        // same number.
        p->itm = marker;
        p->Props = bar;
        p->savenu = i;
        prop->rect().pos = {static_cast<float>(i), 0, 0};
        // The move leaves `prop` empty, so the node is fully set up before this line.
        bar->add_child(std::move(prop));
    }
    auto watchers = std::make_unique<rt::Node>("Watchers");
    for (int i = 0; i < 1000; ++i) {
        auto n = std::make_unique<rt::Node>("w" + std::to_string(i));
        rt::Node* indicator = n->add_child(std::make_unique<rt::Node>("on"));
        auto* w = n->add_component<Watcher>();
        w->watched = view;
        w->texture = world.resources().texture("mate1/item" + std::to_string(i % 8));
        w->indicator = indicator;
        watchers->add_child(std::move(n));
    }
    // Only the owning pointers move here, not the nodes, so the raw pointers stored in the
    // components above stay valid.
    world.add_root(std::move(ui));
    world.add_root(std::move(watchers));
    // An untimed frame first, so that the indicators' first switch stays out of the figure.
    world.frame(1.0 / 60);
    for (auto _ : state) world.frame(1.0 / 60);
}

// Frames of a 1,000-node level in which nothing changes (range 0) or one node is switched every
// frame (range 1): the captures and writes per 1,000 frames are counters beside the time.
void FrameOfLevel(benchmark::State& state) {
    bench::Level l(1000, "idle");
    bool changing = state.range(0) != 0;
    auto& world = *l.world;
    rt::Node* lamp = l.root->child(1);
    // The save, the frame and the flush settle the level before the starting counts are read;
    // otherwise this first save would show up in the results.
    l.archive->SaveLevelInfo();
    world.frame(1.0 / 60);
    world.flush();
    std::uint64_t captures = l.archive->captures();
    std::uint64_t writes = world.files().replacements();
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Flipping makes the state differ from the frame before; a fixed value would change the
        // level at most once.
        if (changing) lamp->set_active(!lamp->active_self());
        world.frame(1.0 / 60);
        ++frames;
    }
    // Flushed before the count is read, so that writes still waiting from the last frames are
    // included.
    world.flush();
    // Scales a count to 1,000 frames: 30 captures in 600 frames give 30 * 1000 / 600 = 50. The
    // lower bound of 1 avoids a division by zero when no frame ran.
    double per_1000 = 1000.0 / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["captures_per_1000"] =
        static_cast<double>(l.archive->captures() - captures) * per_1000;
    state.counters["writes_per_1000"] =
        static_cast<double>(world.files().replacements() - writes) * per_1000;
}

// Writes one scene file, then times reading and building it again and again. The root counts as a
// node, so the loop starts at 1: for 1,000 nodes it makes 999 children, of which 333 have a button
// and 249 start inactive.
void LoadSceneFile(benchmark::State& state) {
    int nodes = static_cast<int>(state.range(0));
    // This one-node level only lends its directory, registry and resources; the scene under test
    // comes from the file.
    bench::Level l(1, "scene");
    nlohmann::json children = nlohmann::json::array();
    for (int i = 1; i < nodes; ++i) {
        nlohmann::json comps = nlohmann::json::array();
        comps.push_back({{"type", "Image"}, {"texture", "mate1/item" + std::to_string(i % 8)}});
        // The button's target is its own node, written as "#" and the id, so the file also holds
        // references between its parts.
        if (i % 3 == 0)
            comps.push_back({{"type", "Button"},
                             {"onClick",
                              {{{"target", "#n" + std::to_string(i)},
                                {"method", "Node.SetActive"},
                                {"arg", false}}}}});
        children.push_back({{"name", "n" + std::to_string(i)},
                            {"id", "n" + std::to_string(i)},
                            {"active", i % 4 != 0},
                            {"rect", {{"pos", {i, 0}}, {"size", {100, 100}}}},
                            {"components", comps}});
    }
    nlohmann::json doc = {{"nodes", {{{"name", "LevelRoot"}, {"children", children}}}}};
    auto file = l.dir / "scene.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first read.
    std::ofstream(file) << doc.dump(2);
    // Both results are local to the pass, so their destruction is timed along with the parse and
    // the build.
    for (auto _ : state) {
        auto parsed = rt::read_scene_json(file, "scenes/scene.json");
        auto scene = rt::build_scene(parsed, "scenes/scene.json", l.registry, l.world->resources());
        benchmark::DoNotOptimize(scene.get());
    }
}

}  // namespace

BENCHMARK(FrameOfWatchers);
BENCHMARK(FrameOfLevel)->Arg(0)->Arg(1);
BENCHMARK(LoadSceneFile)->Arg(1000);
