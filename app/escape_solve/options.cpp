/*
 * Turns the command line into a SolveOptions, and the same table of options into the help text.
 * Both public functions make a SolveOptions, let add_options bind each flag to one of its fields,
 * then parse or print. Parsing writes straight into the bound fields, so a flag that is not given
 * keeps its field's default.
 */
#include "app/escape_solve/options.h"

#include <algorithm>
#include <thread>

#include <CLI/CLI.hpp>

#include "app/cli/command_line.h"

namespace app {

namespace {

constexpr const char* kAbout =
    "Searches every saved state a player can reach in a level: prints the shortest walkthrough "
    "from a new game to the level's end as an escape-run script, every dead end with the taps "
    "that lead into it, and every bound the search met.";

// The parser keeps references into `o`, so `o` has to outlive `cli`; both callers declare it
// first.
void add_options(CLI::App& cli, SolveOptions& o) {
    cli.add_option("--data", o.data_dir, "the game's folder, holding game.json (data)")
        ->type_name("DIR");
    cli.add_option("--scene", o.scene, "the level's scene")->type_name("NAME")->required();
    add_checked_option(
        cli, "--depth", [&o](const std::string& v) { return read_number(v, o.depth, 1); },
        "taps searched from each saved state at most (as long as taps reach new worlds)")
        ->type_name("N");
    add_checked_option(
        cli, "--states", [&o](const std::string& v) { return read_number(v, o.states, 1); },
        "saved states searched at most (10000)")
        ->type_name("N");
    add_checked_option(
        cli, "--time", [&o](const std::string& v) { return read_number(v, o.seconds, 1); },
        "seconds the search takes at most (600)")
        ->type_name("SECONDS");
    add_checked_option(
        cli, "--jobs", [&o](const std::string& v) { return read_number(v, o.jobs, 1); },
        "saved states searched side by side, each in a process of its own (the machine's cores)")
        ->type_name("N");
    cli.add_option(
           "--hints", o.hints,
           "write the level's hint table there (data/hints/LEVEL.json) once the level is "
           "proven: for each saved state, the taps to the next on a shortest way to the end")
        ->type_name("FILE");
    cli.add_option("--hint-checks", o.hint_checks,
                   "write there an escape-run script per state of the hint table, following the "
                   "hints' answers from it to the end")
        ->type_name("DIR");
}

}  // namespace

std::string solve_usage() {
    // Only gives the flags something to bind to; nothing is parsed here, so the required --scene
    // does not get in the way.
    SolveOptions o;
    CLI::App cli(kAbout, "escape-solve");
    add_options(cli, o);
    return cli.help();
}

std::optional<SolveOptions> parse_solve_options(int argc, char** argv, std::string* error) {
    SolveOptions o;
    CLI::App cli(kAbout, "escape-solve");
    add_options(cli, o);
    // Help is not a failure: the options come back with `help` set, and the caller has to look at
    // it before using `scene`, which may be empty.
    switch (parse_command_line(cli, argc, argv, error)) {
        case ParseResult::refused:
            return std::nullopt;
        case ParseResult::help:
            o.help = true;
            break;
        case ParseResult::run:
            break;
    }
    // hardware_concurrency may return 0 when the count is unknown; the max turns that into 1 job,
    // while 8 cores give 8.
    if (o.jobs == 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return o;
}

}  // namespace app
