#pragma once
// The command line of escape-run.

#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct RunOptions {
    std::filesystem::path data_dir = "data";
    // Empty means the per-user default.
    std::filesystem::path save_dir;
    std::string scene;
    double dt = 0.02;
    // Seconds a background scene load takes; 0: ready by the next frame.
    double load_seconds = 0;
    // Empty means standard input.
    std::string script;
    bool describe = false;
    // The game's debug lines are echoed to stderr too.
    bool verbose = false;
    bool help = false;
};

// Nullopt with *error set to one line for an unknown option or a bad value.
std::optional<RunOptions> parse_options(int argc, char** argv, std::string* error);

// Every option with what it does, for --help.
std::string run_usage();

}  // namespace app
