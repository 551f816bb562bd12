// What escape-solve pays for each tap beside the game: the world's identity, and a copy of the
// process that makes the tap and answers through a pipe, over levels of 100 to 5,000 nodes.

#include <benchmark/benchmark.h>

#include <string>

#include "app/escape_solve/world_state.h"
#include "app/pool/copies.h"
#include "level_fixture.h"

namespace {

void WorldIdentity(benchmark::State& state) {
    bench::Level l(static_cast<int>(state.range(0)), "identity");
    app::WorldStates states;
    for (auto _ : state) benchmark::DoNotOptimize(states.identity(*l.world));
}

// The same through the list of entries, as the start of a search reads it.
void WorldEntriesIdentity(benchmark::State& state) {
    bench::Level l(static_cast<int>(state.range(0)), "entries");
    app::WorldStates states;
    for (auto _ : state) benchmark::DoNotOptimize(states.identity(app::read_world(*l.world)));
}

// A tap's round trip: a copy of this process switches a node, plays a frame and answers with the
// identity, as each tap of the search is made.
void TapInCopy(benchmark::State& state) {
    bench::Level l(static_cast<int>(state.range(0)), "copy");
    app::WorldStates states;
    rt::Node* lamp = l.root->child(1);
    for (auto _ : state) {
        std::string answer = pool::in_copy([&] {
            lamp->set_active(!lamp->active_self());
            l.world->frame(0.02);
            return std::to_string(states.identity(*l.world));
        });
        benchmark::DoNotOptimize(answer);
    }
}

}  // namespace

BENCHMARK(WorldIdentity)->Arg(100)->Arg(1000)->Arg(5000);
BENCHMARK(WorldEntriesIdentity)->Arg(100)->Arg(1000)->Arg(5000);
BENCHMARK(TapInCopy)->Arg(100)->Arg(1000)->Arg(5000)->UseRealTime();
