// Runs the suite, then prints one line per figure ("figure NAME VALUE UNIT") and the ratios
// measured side by side in this run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "level_fixture.h"

namespace {

// Prints the usual console table and keeps the numbers by benchmark name, so that main can form
// ratios once all runs are over. Counters are keyed by benchmark and counter name, as in
// "PressVsTap/1000:press_us".
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs) {
            // Aggregates and failed runs leave no entry, so later lookups treat them as not run.
            // Repetitions share a name, and the last one stays.
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            // Microseconds per iteration: wall time for runs timed by real time, else CPU.
            bool real = r.benchmark_name().ends_with("/real_time");
            double per = real ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime();
            // The adjusted times are per iteration in the run's own unit, so 250 ns becomes 0.25
            // and 2 ms becomes 2000. The last branch is seconds.
            double scale = r.time_unit == benchmark::kNanosecond    ? 1e-3
                           : r.time_unit == benchmark::kMicrosecond ? 1
                           : r.time_unit == benchmark::kMillisecond ? 1e3
                                                                    : 1e6;
            // A name ending in "/manual_time" fails the test above and stores CPU time here; the
            // scene switch figures therefore come from counters.
            times[r.benchmark_name()] = per * scale;
            for (auto& [name, counter] : r.counters)
                counters[r.benchmark_name() + ":" + name] = counter.value;
            cpu[r.benchmark_name()] = r.GetAdjustedCPUTime() * scale;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times, cpu, counters;
};

// The second number in statm is the resident page count, and the factor fits pages of 4096 bytes.
// If the file cannot be read, both numbers stay 0 and so does the result.
long resident_bytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * 4096;
}

// Takes the second reading while the level is still alive. The difference covers the whole
// fixture, world and registry included, spread over the nodes. The inner block destroys the level
// before the function returns.
double memory_per_node(int nodes) {
    long before = resident_bytes();
    double per = 0;
    {
        bench::Level l(nodes, "memory");
        per = static_cast<double>(resident_bytes() - before) / nodes;
    }
    return per;
}

// Four significant digits: 12345.6 prints as 1.235e+04, so whatever parses these lines must accept
// exponents.
void figure(const std::string& name, double value, const char* unit) {
    std::printf("figure %s %.4g %s\n", name.c_str(), value, unit);
}

// The window against bare SDL2 code, measured side by side in the same run; each group only
// when its benchmarks ran.
void window_figures(Collector& collector) {
    auto& c = collector.counters;
    // Uses find because operator[] on the map would insert a 0 entry and make a later test for the
    // same key succeed.
    auto ran = [&](const std::string& key) { return c.find(key) != c.end(); };
    for (const char* size : {"1000", "5000"}) {
        std::string n = size;
        // The last part of the name is the benchmark's argument, 0 for idle and 1 for busy. The
        // presence of game_us speaks for the whole group; the other counters are read without a
        // test and would give 0 if absent.
        std::string idle = "FrameSideBySide/" + n + "/0:", busy = "FrameSideBySide/" + n + "/1:";
        if (!ran(idle + "game_us") || !ran(busy + "game_us")) continue;
        figure("frame_main_thread_" + n, c[busy + "game_us"], "us");
        figure("frame_main_thread_bare_sdl_" + n, c[busy + "bare_us"], "us");
        figure("frame_main_thread_vs_bare_sdl_" + n, c[busy + "game_us"] / c[busy + "bare_us"],
               "x");
        figure("idle_frame_main_thread_vs_bare_sdl_" + n, c[idle + "game_us"] / c[idle + "bare_us"],
               "x");
        figure("software_frame_" + n, c[idle + "game_frame_us"], "us");
        figure("software_frame_bare_copy_" + n, c[idle + "bare_frame_us"], "us");
        figure("software_frame_vs_bare_copy_" + n,
               c[idle + "game_frame_us"] / c[idle + "bare_frame_us"], "x");
    }
    // The window's idle frame (idle_frame_1000 is the level's, without a window).
    if (ran("FrameSideBySide/1000/0:game_us"))
        figure("window_idle_frame_1000", c["FrameSideBySide/1000/0:game_us"], "us");
    if (ran("FrameSideBySide/1000/0:builds")) {
        figure("window_idle_frame_draw_list_builds_1000", c["FrameSideBySide/1000/0:builds"],
               "per_frame");
        figure("window_idle_frame_items_changed_1000", c["FrameSideBySide/1000/0:patched"],
               "per_frame");
    }
    if (ran("PressVsTap/1000:press_us")) {
        figure("press_1000", c["PressVsTap/1000:press_us"], "us");
        figure("tap_1000", c["PressVsTap/1000:tap_us"], "us");
        figure("press_vs_tap_1000", c["PressVsTap/1000:press_us"] / c["PressVsTap/1000:tap_us"],
               "x");
    }
    for (const char* size : {"1000", "5000"}) {
        std::string n = size;
        // The key has to match the library's full run name, iteration count included. If the
        // benchmark is registered with another count, these figures disappear without a message.
        std::string bg = "SceneSwitch/" + n + "/1/iterations:7/manual_time:";
        std::string direct = "SceneSwitch/" + n + "/0/iterations:7/manual_time:";
        if (!ran(bg + "hitch_us") || !ran(direct + "hitch_us")) continue;
        // The counters are in microseconds: 16700 prints as 16.7 ms.
        figure("scene_switch_hitch_" + n, c[bg + "hitch_us"] / 1000, "ms");
        figure("scene_switch_extra_" + n, c[bg + "extra_us"] / 1000, "ms");
        figure("scene_switch_direct_hitch_" + n, c[direct + "hitch_us"] / 1000, "ms");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Measured before any benchmark runs. Memory freed by earlier runs could be reused by the
    // level without raising the resident size, and the figure would come out too low.
    double per_node = memory_per_node(10000);
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    auto& t = collector.times;
    // Gives -1 for a benchmark that did not run, for example under a filter. A ratio with one side
    // missing is then negative, and with both missing it is 1, so a ratio means something only
    // when both sides ran.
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
    figure("click_reshaped_main_thread_1000", get("ClickReshapedMainThread/1000"), "us");
    figure("click_reshaped_vs_json_dump_1000",
           get("ClickReshapedMainThread/1000") / get("JsonDump/1000"), "x");
    figure("frame_1000_watchers_100_props_cpu", collector.cpu["FrameOfWatchers"], "us");
    // An idle level costs no capture and no write; one change a frame costs a capture a frame.
    for (const char* kind : {"idle", "changing"}) {
        // Turns the label into the benchmark's argument: "idle" reads FrameOfLevel/0 and
        // "changing" reads FrameOfLevel/1.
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
        // Divides two benchmarks timed one after the other, whereas the durable ratio below takes
        // both sides from a single benchmark, where a drift in disk speed affects them alike.
        figure("click_vs_sync_write_" + n,
               get("ClickMainThread/" + n) / get("BareWrite/" + n + "/real_time"), "x");
        auto& c = collector.counters;
        // Missing counters read as 0 here, not -1, so without that benchmark the ratio is 0 / 0
        // and prints as not a number.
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
        // The list entry serves as the format string: "Serialise/%s" becomes "Serialise/1000" and
        // "Serialise/10000", and the part before the slash becomes the label. With 200 us and 2100
        // us the figure is 10.5.
        std::snprintf(a, sizeof a, name, "1000");
        std::snprintf(b, sizeof b, name, "10000");
        std::string label = name;
        label = label.substr(0, label.find('/'));
        figure("growth_1000_to_10000_" + label, get(b) / get(a), "x");
    }
    window_figures(collector);
    return 0;
}
