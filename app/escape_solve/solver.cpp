#include "app/escape_solve/solver.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "app/escape_solve/goal_graph.h"
#include "app/escape_solve/hint_writer.h"
#include "app/escape_solve/new_game.h"
#include "app/escape_solve/options.h"
#include "app/escape_solve/report.h"
#include "app/pool/pool_error.h"
#include "platform/node.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Timed work a tap may take before the search goes on without it.
constexpr double kSettleSeconds = 60;

struct LevelFacts {
    bool celebrates = false;
};

void read_node(const rt::Node& n, const Goal& goal, LevelFacts& facts) {
    for (const auto& c : n.components()) {
        std::string type = c->type_name();
        for (const std::string& handler : goal.handlers)
            if (handler.starts_with(type + ".")) facts.celebrates = true;
    }
    for (const auto& child : n.children()) read_node(*child, goal, facts);
}

// "Class.Handler" of every handler that a class marks as ending the level.
std::set<std::string> level_ends(const rt::Registry& registry) {
    std::set<std::string> out;
    for (const auto& entry : registry.entries())
        for (const auto& h : entry->handlers)
            if (h.ends_level) out.insert(entry->name + "." + h.name);
    return out;
}

// What ends the level, read from a new game of it at its first frame: the scene and the registry
// are all it asks, so the game's timed work is not let run.
Goal level_goal(const PlayConfig& config) {
    Play play(config, {}, false);
    Goal goal;
    goal.handlers = level_ends(*play.world().registry());
    LevelFacts facts;
    for (rt::Node* root : play.world().roots()) read_node(*root, goal, facts);
    // A level that celebrates ends there; one that does not, when it is left.
    goal.leaving = !facts.celebrates;
    return goal;
}

// The app data directory the search starts its games in, gone when the search is. Its files are
// thrown away: in memory, where there is a place for them, the file writer's syncs cost nothing.
class Scratch {
public:
    Scratch() {
        const std::string name = "escape-solve-" + std::to_string(::getpid());
        std::error_code ec;
        if (!std::getenv("TMPDIR") && fs::create_directories(fs::path("/dev/shm") / name, ec))
            dir_ = fs::path("/dev/shm") / name;
        else
            dir_ = fs::temp_directory_path() / name;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

// At most one line a second, and the last one.
class ProgressLine {
public:
    void operator()(const Progress& p) {
        auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::seconds(1)) return;
        last_ = now;
        print(p);
    }
    void print(const Progress& p) const {
        std::fprintf(stderr,
                     "escape-solve: %zu saved states found, %zu searched, %zu queued, %lld games "
                     "started, %lld taps made\n",
                     p.found, p.searched, p.queued, p.plays, p.taps);
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// The table, once the search proved the level; otherwise a line says why there is none.
int write_hints(const SolveOptions& o, const PlayConfig& config, const Solution& s,
                const NewGame& start, int status) {
    if (status != 0) {
        std::fprintf(stderr, "escape-solve: no hint table: the level is not proven\n");
        return status;
    }
    std::ifstream scene(o.data_dir / "scenes" / (o.scene + ".json"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(scene)), std::istreambuf_iterator<char>());
    // Checked as the game will check it: the scene as it loads, its pieces put in.
    Play play(config, start.files);
    rt::World& w = play.world();
    game::HintTable table = hint_table(
        s, o.scene, game::hint_scene_check(bytes, o.data_dir, *w.registry(), w.resources()));
    if (!o.hints.empty()) {
        std::error_code ec;
        if (o.hints.has_parent_path()) fs::create_directories(o.hints.parent_path(), ec);
        std::ofstream out(o.hints, std::ios::binary);
        out << game::hint_table_json(table).dump(1) << '\n';
        out.close();
        if (!out) throw SolveError("cannot write the hint table " + o.hints.string());
        std::fprintf(stderr, "escape-solve: hint table %s: %zu states, %lld bytes\n",
                     o.hints.string().c_str(), table.restarts.size() + table.going_on.size(),
                     static_cast<long long>(fs::file_size(o.hints)));
    }
    if (!o.hint_checks.empty()) write_hint_checks(s, start, o.hint_checks);
    return status;
}

int stopped(const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "escape-solve: %s\n", e.what());
    return 2;
}

}  // namespace

int run_solve(int argc, char** argv, const std::function<void(rt::Registry&)>& extra_classes) {
    std::string error;
    auto options = parse_solve_options(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "escape-solve: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(solve_usage().c_str(), stdout);
        return 0;
    }
    auto start = std::chrono::steady_clock::now();
    try {
        Scratch scratch;
        PlayConfig config;
        config.data_dir = options->data_dir;
        config.scene = options->scene;
        config.save_dir = scratch.dir();
        config.dt = options->dt;
        config.settle_frames = static_cast<int>(kSettleSeconds / options->dt);
        config.extra_classes = extra_classes;
        config.goal = level_goal(config);
        SearchLimits limits;
        limits.depth = options->depth;
        limits.deadline = start + std::chrono::seconds(options->seconds);
        limits.state_cap = static_cast<std::size_t>(options->states);
        limits.jobs = options->jobs;
        NewGame start_on = new_game(config);
        ProgressLine progress;
        Solution s = solve_level(config, start_on.files, limits, std::ref(progress));
        progress.print(
            {s.states.size(), s.searched, s.states.size() - s.searched, s.plays, s.taps});
        // Each asked of a fresh start on the state's files.
        CauseOf cause = [&](const SavedState& state) {
            try {
                Play play(config, state.files);
                return goal_cause(config, *play.world().registry(), &play.world());
            } catch (const SolveError&) {
                return std::string();
            }
        };
        int status = print_solution(
            s, {options->scene, limits.depth, limits.state_cap, options->seconds, kSettleSeconds},
            start_on, stdout, cause);
        std::fflush(stdout);
        if (!options->hints.empty() || !options->hint_checks.empty())
            return write_hints(*options, config, s, start_on, status);
        return status;
    } catch (const SolveError& e) {
        return stopped(e);
    } catch (const pool::PoolError& e) {
        // A SolveError thrown in a copy or a worker comes back as one, with its message.
        return stopped(e);
    }
}

}  // namespace app
