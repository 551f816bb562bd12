// escape-lint: checks a data folder against what the game's classes state of themselves, or
// prints the JSON Schema of scene files.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/cli/command_line.h"
#include "game/register_game.h"
#include "platform/lint/data_lint.h"
#include "platform/registry.h"
#include "platform/scene/scene_schema.h"

namespace {

constexpr const char* kAbout =
    "Checks game.json and every scene of DATA_DIR: each field against the classes' "
    "descriptions, every reference and resource path, and the data limits each class's "
    "behaviour depends on. One line per finding, \"file: node path: component.field: error: "
    "...\" or \"...: warning: ...\"; exit status 1 when there is an error.";

struct Options {
    std::filesystem::path data_dir = "data";
    bool schema = false;
};

// Prints the findings to stdout and the totals to stderr, so redirected output holds findings
// alone. Warnings do not fail the run: two warnings and no error return 0, a single error returns
// 1.
int lint(const Options& o, const rt::Registry& registry) {
    int errors = 0, warnings = 0;
    for (const rt::Finding& f : rt::lint_data(o.data_dir, registry)) {
        std::cout << f.line() << '\n';
        (f.severity == rt::Severity::error ? errors : warnings) += 1;
    }
    // Pushes the findings out before the summary goes to the other stream, keeping them in order
    // on a shared terminal.
    std::cout.flush();
    std::cerr << "escape-lint: " << o.data_dir.string() << ": " << errors
              << (errors == 1 ? " error, " : " errors, ") << warnings
              << (warnings == 1 ? " warning\n" : " warnings\n");
    return errors > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App cli(kAbout, "escape-lint");
    // Without dashes the name makes this a positional argument; when it is left out, data_dir
    // keeps its default.
    cli.add_option("DATA_DIR", o.data_dir, "the game's folder, holding game.json (data)");
    cli.add_flag("--schema", o.schema,
                 "print the JSON Schema of scene files, with each field's type, default and "
                 "range, then quit");
    std::string error;
    switch (app::parse_command_line(cli, argc, argv, &error)) {
        case app::ParseResult::refused:
            std::cerr << "escape-lint: " << error << '\n';
            // Status 2 sets a bad command line apart from 1, which means errors in the data.
            return 2;
        case app::ParseResult::help:
            std::cout << cli.help();
            return 0;
        case app::ParseResult::run:
            break;
    }
    rt::Registry registry;
    // Has to precede both uses below, as the schema and the checks are each drawn from the
    // registered classes.
    game::register_game(registry);
    // Returns before the data folder is looked at, so --schema works without one.
    if (o.schema) {
        std::cout << rt::scene_schema(registry).dump(1) << '\n';
        return 0;
    }
    return lint(o, registry);
}
