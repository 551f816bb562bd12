/*
 * Declares the command-line options once and uses that list both to parse the arguments and to
 * print the help text. Each option is bound by reference to a field of a RunOptions, so parsing
 * writes straight into it, and an option that is not given leaves the field's default standing.
 */
#include "app/escape_run/options.h"

#include <CLI/CLI.hpp>

#include "app/cli/command_line.h"

namespace app {

namespace {

constexpr const char* kAbout =
    "Plays the game headless from a script (tap #id, wait 1.5, expect active #door, restart, "
    "...); the same script gives the same output every time.";

// The parser keeps references into `o`, also through the lambdas, so `o` has to outlive every use
// of `cli`; both callers declare it first.
void add_options(CLI::App& cli, RunOptions& o) {
    cli.add_option("--data", o.data_dir, "the game's folder, holding game.json (data)")
        ->type_name("DIR");
    cli.add_option("--save-dir", o.save_dir, "the app data folder (the per-user one)")
        ->type_name("DIR");
    cli.add_option("--scene", o.scene, "the scene to start in (game.json's first)")
        ->type_name("NAME");
    add_checked_option(
        cli, "--dt", [&o](const std::string& v) { return read_number(v, o.dt, 0.0, true); },
        "seconds a frame lasts (0.02)")
        ->type_name("SECONDS");
    add_checked_option(
        cli, "--load-seconds",
        [&o](const std::string& v) { return read_number(v, o.load_seconds, 0.0); },
        "seconds a background scene load takes (0: ready by the next frame)")
        ->type_name("SECONDS");
    cli.add_option("--script", o.script, "the script to play (standard input)")->type_name("FILE");
    cli.add_flag("--verbose", o.verbose, "print the game's debug lines too");
    cli.add_flag("--describe", o.describe,
                 "print every class with its order, fields and handlers, then quit");
}

}  // namespace

// Nothing is parsed here: the RunOptions only gives the options something to bind to.
std::string run_usage() {
    RunOptions o;
    CLI::App cli(kAbout, "escape-run");
    add_options(cli, o);
    return cli.help();
}

std::optional<RunOptions> parse_options(int argc, char** argv, std::string* error) {
    RunOptions o;
    CLI::App cli(kAbout, "escape-run");
    add_options(cli, o);
    switch (parse_command_line(cli, argc, argv, error)) {
        case ParseResult::refused:
            return std::nullopt;
        // Help counts as success, so the caller has to look at `help` before it starts a run.
        case ParseResult::help:
            o.help = true;
            break;
        case ParseResult::run:
            break;
    }
    return o;
}

}  // namespace app
