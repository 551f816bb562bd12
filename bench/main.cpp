// Runs the suite, then prints one line per figure ("figure NAME VALUE UNIT") and the ratios
// measured side by side in this run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "level_fixture.h"

namespace {

class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            // Microseconds per iteration: wall time for runs timed by real time, else CPU.
            bool real = r.benchmark_name().ends_with("/real_time");
            double per = real ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime();
            double scale = r.time_unit == benchmark::kNanosecond    ? 1e-3
                           : r.time_unit == benchmark::kMicrosecond ? 1
                           : r.time_unit == benchmark::kMillisecond ? 1e3
                                                                    : 1e6;
            times[r.benchmark_name()] = per * scale;
            for (auto& [name, counter] : r.counters)
                counters[r.benchmark_name() + ":" + name] = counter.value;
            cpu[r.benchmark_name()] = r.GetAdjustedCPUTime() * scale;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times, cpu, counters;
};

long resident_bytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * 4096;
}

double memory_per_node(int nodes) {
    long before = resident_bytes();
    double per = 0;
    {
        bench::Level l(nodes, "memory");
        per = static_cast<double>(resident_bytes() - before) / nodes;
    }
    return per;
}

void figure(const std::string& name, double value, const char* unit) {
    std::printf("figure %s %.4g %s\n", name.c_str(), value, unit);
}

}  // namespace

int main(int argc, char** argv) {
    double per_node = memory_per_node(10000);
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    auto& t = collector.times;
    auto get = [&](const std::string& name) {
        auto it = t.find(name);
        return it == t.end() ? -1.0 : it->second;
    };
    std::printf("\n");
    for (const char* size : {"100", "1000", "10000"}) {
        std::string n = size;
        double click = get("ClickMainThread/" + n);
        double unchanged = get("ClickUnchangedMainThread/" + n);
        double durable = get("DurableWrite/" + n + "/real_time");
        double bare = get("BareWrite/" + n + "/real_time");
        double ser = get("Serialise/" + n);
        double dump = get("JsonDump/" + n);
        double restore = get("Restore/" + n);
        double parse = get("JsonParse/" + n);
        figure("click_main_thread_" + n, click, "us");
        figure("click_unchanged_main_thread_" + n, unchanged, "us");
        figure("durable_write_" + n, durable, "us");
        figure("bare_write_" + n, bare, "us");
        figure("side_by_side_durable_write_" + n,
               collector.counters["WritesSideBySide/" + n + "/real_time:durable_us"], "us");
        figure("side_by_side_bare_write_" + n,
               collector.counters["WritesSideBySide/" + n + "/real_time:bare_us"], "us");
        figure("serialise_" + n, ser, "us");
        figure("json_dump_" + n, dump, "us");
        figure("restore_" + n, restore, "us");
        figure("json_parse_" + n, parse, "us");
    }
    figure("frame_1000_watchers_100_props_cpu", collector.cpu["FrameOfWatchers"], "us");
    // An idle level costs no capture and no write; one change a frame costs a capture a frame.
    for (const char* kind : {"idle", "changing"}) {
        std::string name = std::string("FrameOfLevel/") + (kind[0] == 'i' ? "0" : "1");
        std::string label = std::string(kind) + "_frame_1000";
        figure(label, get(name), "us");
        figure(label + "_captures_per_1000_frames", collector.counters[name + ":captures_per_1000"],
               "");
        figure(label + "_writes_per_1000_frames", collector.counters[name + ":writes_per_1000"],
               "");
    }
    figure("load_scene_file_1000", get("LoadSceneFile/1000"), "us");
    figure("memory_per_node", per_node, "B");
    for (const char* size : {"100", "1000", "10000"}) {
        std::string n = size;
        figure("click_vs_sync_write_" + n,
               get("ClickMainThread/" + n) / get("BareWrite/" + n + "/real_time"), "x");
        auto& c = collector.counters;
        std::string side = "WritesSideBySide/" + n + "/real_time:";
        figure("durable_vs_bare_write_" + n, c[side + "durable_us"] / c[side + "bare_us"], "x");
        figure("serialise_vs_json_dump_" + n, get("Serialise/" + n) / get("JsonDump/" + n), "x");
        figure("click_vs_json_dump_" + n, get("ClickMainThread/" + n) / get("JsonDump/" + n), "x");
        figure("click_unchanged_vs_json_dump_" + n,
               get("ClickUnchangedMainThread/" + n) / get("JsonDump/" + n), "x");
        figure("restore_vs_json_parse_" + n, get("Restore/" + n) / get("JsonParse/" + n), "x");
    }
    // Growth from 1,000 to 10,000 nodes: about 10 when the cost is linear.
    for (const char* name : {"ClickMainThread/%s", "Serialise/%s", "Restore/%s"}) {
        char a[64], b[64];
        std::snprintf(a, sizeof a, name, "1000");
        std::snprintf(b, sizeof b, name, "10000");
        std::string label = name;
        label = label.substr(0, label.find('/'));
        figure("growth_1000_to_10000_" + label, get(b) / get(a), "x");
    }
    return 0;
}
