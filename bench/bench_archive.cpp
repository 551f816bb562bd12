// A click's cost on the main thread, the durable write of its bytes, the bare synchronous write
// (the floor), serialising beside nlohmann-json, and the restore beside parsing.

#include <benchmark/benchmark.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "level_fixture.h"
#include "persistence/GameInfo.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/file_writer.h"

namespace {

nlohmann::json as_document(const game::GameInfo& g) {
    nlohmann::json j;
    j["sound"] = g.sound;
    j["activeSelf"] = *g.activeSelf;
    j["textureName"] = *g.textureName;
    j["buttonEnabled"] = *g.buttonEnabled;
    j["buttonabled"] = *g.buttonabled;
    j["LevelClear"] = g.LevelClear;
    j["SaveVersion"] = nullptr;
    j["BundleVersion"] = g.BundleVersion;
    j["OpenNum"] = g.OpenNum;
    return j;
}

// A click on a level whose bar holds eight props, whose handlers changed a node: the capture,
// the archive handed to the writer, the prop slots.
void ClickMainThread(benchmark::State& state) {
    bench::Level l(static_cast<int>(state.range(0)), "click", 8);
    rt::Node* changed = l.root->child(0);
    for (auto _ : state) {
        // A click that changed something: unchanged bytes would not be handed over.
        changed->set_active(!changed->active_self());
        l.archive->SaveLevelInfo();
        state.PauseTiming();
        l.world->flush();
        state.ResumeTiming();
    }
}

// The same click when its handlers changed nothing recorded (a keypad digit, a dial turn).
void ClickUnchangedMainThread(benchmark::State& state) {
    bench::Level l(static_cast<int>(state.range(0)), "unchanged", 8);
    for (auto _ : state) {
        l.archive->SaveLevelInfo();
        state.PauseTiming();
        l.world->flush();
        state.ResumeTiming();
    }
}

// A click that changed the tree's shape (a node moved among its siblings, as a prop picked up
// leaves the room): the capture walks the whole level again.
void ClickReshapedMainThread(benchmark::State& state) {
    bench::Level l(static_cast<int>(state.range(0)), "reshaped", 8);
    rt::Node* group = l.root->child(0);
    for (auto _ : state) {
        group->child(0)->set_sibling_index(1);
        l.archive->SaveLevelInfo();
        state.PauseTiming();
        l.world->flush();
        state.ResumeTiming();
    }
}

void DurableWrite(benchmark::State& state) {
    bench::Level l(static_cast<int>(state.range(0)), "durable");
    std::string bytes = l.archive_bytes();
    auto& files = l.world->files();
    for (auto _ : state) {
        files.write(l.archive->Path, bytes);
        files.commit();
        files.flush();
    }
}

void BareWrite(benchmark::State& state) {
    bench::Level l(static_cast<int>(state.range(0)), "bare");
    std::string bytes = l.archive_bytes();
    std::string error;
    for (auto _ : state)
        if (!rt::replace_file_atomically(l.archive->Path, bytes, &error))
            state.SkipWithError(error.c_str());
}

// The durable write and the bare atomic write alternate in every iteration, so that both see the
// same disk at the same moment; the figures come from the two counters.
void WritesSideBySide(benchmark::State& state) {
    bench::Level l(static_cast<int>(state.range(0)), "sidebyside");
    std::string bytes = l.archive_bytes();
    auto& files = l.world->files();
    std::string error;
    std::string bare_path = l.archive->Path + ".bare";
    double bare = 0, durable = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!rt::replace_file_atomically(bare_path, bytes, &error))
            state.SkipWithError(error.c_str());
        auto t1 = Clock::now();
        files.write(l.archive->Path, bytes);
        files.commit();
        files.flush();
        auto t2 = Clock::now();
        bare += std::chrono::duration<double, std::micro>(t1 - t0).count();
        durable += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    state.counters["bare_us"] = bare / static_cast<double>(state.iterations());
    state.counters["durable_us"] = durable / static_cast<double>(state.iterations());
}

void Serialise(benchmark::State& state) {
    bench::Level l(static_cast<int>(state.range(0)), "serialise");
    l.archive_bytes();
    std::vector<char> scratch;
    for (auto _ : state) {
        auto text = game::serialise_to(l.archive->info, scratch);
        benchmark::DoNotOptimize(text.data());
    }
}

void JsonDump(benchmark::State& state) {
    bench::Level l(static_cast<int>(state.range(0)), "dump");
    l.archive_bytes();
    nlohmann::json doc = as_document(l.archive->info);
    for (auto _ : state) {
        std::string out = doc.dump();
        benchmark::DoNotOptimize(out.data());
    }
}

void Restore(benchmark::State& state) {
    bench::Level l(static_cast<int>(state.range(0)), "restore");
    l.archive_bytes();
    for (auto _ : state) l.level->LevelInit();
}

void JsonParse(benchmark::State& state) {
    bench::Level l(static_cast<int>(state.range(0)), "parse");
    std::string bytes = l.archive_bytes();
    for (auto _ : state) {
        auto doc = nlohmann::json::parse(bytes);
        benchmark::DoNotOptimize(doc);
    }
}

}  // namespace

#define SIZES ->Arg(100)->Arg(1000)->Arg(10000)
// Main-thread CPU: the frame goes on while the writer thread does the disk work.
BENCHMARK(ClickMainThread) SIZES;
BENCHMARK(ClickUnchangedMainThread) SIZES;
BENCHMARK(ClickReshapedMainThread)->Arg(1000);
BENCHMARK(DurableWrite) SIZES->UseRealTime();
BENCHMARK(BareWrite) SIZES->UseRealTime();
BENCHMARK(WritesSideBySide) SIZES->UseRealTime();
BENCHMARK(Serialise) SIZES;
BENCHMARK(JsonDump) SIZES;
BENCHMARK(Restore) SIZES;
BENCHMARK(JsonParse) SIZES;
