// A click's cost on the main thread, the durable write of its bytes, and the restore, over
// generated level trees.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <random>

#include <unistd.h>

#include "game/register_game.h"
#include "persistence/JsonArchiveControl.h"
#include "persistence/LevelControl.h"
#include "platform/components/button.h"
#include "platform/components/image.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/storage/file_writer.h"
#include "platform/world.h"

namespace {

struct Level {
    std::filesystem::path dir;
    rt::Registry registry;
    std::unique_ptr<rt::World> world;
    game::JsonArchiveControl* archive = nullptr;
    game::LevelControl* level = nullptr;

    explicit Level(int nodes) {
        dir = std::filesystem::temp_directory_path() / ("escape-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data/Resources/mate1");
        for (int i = 0; i < 8; ++i)
            std::ofstream(dir / "data/Resources/mate1" / ("item" + std::to_string(i) + ".png")) << "x";
        game::register_game(registry);
        rt::WorldConfig c;
        c.resources_dir = dir / "data/Resources";
        c.save_dir = dir / "save";
        c.registry = &registry;
        world = std::make_unique<rt::World>(c);

        // A root with groups of ten: each node an image, every third a button, some inactive.
        std::mt19937 rng(7);
        auto root = std::make_unique<rt::Node>("LevelRoot");
        rt::Node* group = nullptr;
        for (int i = 1; i < nodes; ++i) {
            auto n = std::make_unique<rt::Node>("n" + std::to_string(i));
            auto* img = n->add_component<rt::Image>();
            img->set_texture(world->resources().texture("mate1/item" + std::to_string(rng() % 8)));
            if (i % 3 == 0) n->add_component<rt::Button>()->set_enabled(rng() % 2);
            n->set_active(rng() % 4 != 0);
            if (i % 10 == 1 || !group)
                group = root->add_child(std::move(n));
            else
                group->add_child(std::move(n));
        }
        rt::Node* root_raw = world->add_root(std::move(root));
        auto holder = std::make_unique<rt::Node>("Level");
        archive = holder->add_component<game::JsonArchiveControl>();
        level = holder->add_component<game::LevelControl>();
        level->Root = root_raw;
        world->add_root(std::move(holder));
        world->frame(0.02);
    }
    ~Level() {
        world.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_ClickMainThread(benchmark::State& state) {
    Level l(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        l.archive->SaveLevelInfo();
        state.PauseTiming();
        l.world->files().flush();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_ClickDurableWrite(benchmark::State& state) {
    Level l(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        l.archive->SaveLevelInfo();
        l.world->files().flush();
    }
    state.SetComplexityN(state.range(0));
}

void BM_Restore(benchmark::State& state) {
    Level l(static_cast<int>(state.range(0)));
    l.archive->SaveLevelInfo();
    l.world->files().flush();
    for (auto _ : state) l.level->LevelInit();
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_ClickMainThread)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_ClickDurableWrite)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)->UseRealTime();
BENCHMARK(BM_Restore)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
