#pragma once
// The command line of escape-run, and the one a restart hands to the next process.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
    bool help = false;

    // Carried across a restart: where the script goes on and the failures so far.
    int resume_line = 1;
    int failures = 0;

    std::string program;
    // The options as given, without the carried ones.
    std::vector<std::string> given;
};

// Nullopt with *error set to one line for an unknown option or a bad value.
std::optional<RunOptions> parse_options(int argc, char** argv, std::string* error);

// Every option with what it does, for --help.
std::string run_usage();

// The arguments of the process that goes on after a restart, program name first.
std::vector<std::string> restart_args(const RunOptions& options, int next_line, int failures);

}  // namespace app
