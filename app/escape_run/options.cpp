/*
 * Turns the command line into RunOptions and builds the arguments for a process that carries on
 * after a restart. add_options declares the options once for both the help text and the parser,
 * binding each to a field of the RunOptions it is given. After a normal parse, given_options
 * collects what was set, and restart_args puts it behind the program name and adds the line and
 * failure count to go on from.
 */
#include "app/escape_run/options.h"

#include <CLI/CLI.hpp>

#include "app/cli/command_line.h"

namespace app {

namespace {

// Used both to declare the options and to write them in restart_args, so the two ends cannot drift
// apart.
constexpr const char* kResumeLine = "--resume-line";
constexpr const char* kResumeFailures = "--resume-failures";
constexpr const char* kAbout =
    "Plays the game headless from a script (tap #id, wait 1.5, expect active #door, restart, "
    "...); the same script gives the same output every time.";

// The parser keeps references to o and writes to it while parsing, so o must outlive cli. Callers
// declare o first.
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
    cli.add_flag("--describe", o.describe,
                 "print every class with its order, fields and handlers, then quit");
    // Carried across a restart, so not in the usage.
    add_checked_option(
        cli, kResumeLine, [&o](const std::string& v) { return read_number(v, o.resume_line, 1); },
        "")
        ->group("");
    add_checked_option(
        cli, kResumeFailures, [&o](const std::string& v) { return read_number(v, o.failures, 0); },
        "")
        ->group("");
}

// The options given on the command line with the values they took (a repeated one its last),
// without the carried ones.
std::vector<std::string> given_options(const CLI::App& cli) {
    std::vector<std::string> given;
    for (const CLI::Option* option : cli.get_options()) {
        if (option->get_group().empty() || option->results().empty()) continue;
        const std::string& value = option->results().back();
        // A flag takes a value only when attached: --describe=false.
        if (option->get_expected_max() == 0) {
            // One argument, because a separate word after a flag would not be read as its value. A
            // plain --describe comes out with its value attached.
            given.push_back(option->get_name() + "=" + value);
        } else {
            given.push_back(option->get_name());
            given.push_back(value);
        }
    }
    return given;
}

}  // namespace

std::string run_usage() {
    // Only there to give the options something to bind to; nothing is parsed into it.
    RunOptions o;
    CLI::App cli(kAbout, "escape-run");
    add_options(cli, o);
    return cli.help();
}

std::optional<RunOptions> parse_options(int argc, char** argv, std::string* error) {
    RunOptions o;
    // Kept because restart_args needs it as the first argument; the fixed name covers an empty
    // argv.
    o.program = argc > 0 ? argv[0] : "escape-run";
    CLI::App cli(kAbout, "escape-run");
    add_options(cli, o);
    switch (parse_command_line(cli, argc, argv, error)) {
        case ParseResult::refused:
            return std::nullopt;
        case ParseResult::help:
            o.help = true;
            break;
        case ParseResult::run:
            // Filled only for a normal run; after a help request it stays as it was.
            o.given = given_options(cli);
            break;
    }
    return o;
}

std::vector<std::string> restart_args(const RunOptions& options, int next_line, int failures) {
    std::vector<std::string> args{options.program};
    args.insert(args.end(), options.given.begin(), options.given.end());
    args.insert(args.end(), {kResumeLine, std::to_string(next_line), kResumeFailures,
                             std::to_string(failures)});
    return args;
}

}  // namespace app
