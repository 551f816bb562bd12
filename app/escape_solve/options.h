#pragma once
// The command line of escape-solve.

#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct SolveOptions {
    std::filesystem::path data_dir = "data";
    std::string scene;
    // Taps searched from each saved state at most; 0: on while taps still reach new worlds.
    int depth = 0;
    // Saved states searched at most.
    int states = 10000;
    // Seconds the search takes at most.
    int seconds = 600;
    // Saved states searched side by side; 0 takes one for each core of the machine.
    int jobs = 0;
    double dt = 0.02;
    // Where the level's hint table goes, and the folder of the scripts that check it; empty for
    // none.
    std::filesystem::path hints;
    std::filesystem::path hint_checks;
    bool help = false;
};

// Nullopt with *error set to one line for an unknown option, a bad value or no --scene.
std::optional<SolveOptions> parse_solve_options(int argc, char** argv, std::string* error);

// Every option with what it does, for --help.
std::string solve_usage();

}  // namespace app
