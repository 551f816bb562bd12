#pragma once
// The command line of escape, the game in a window.

#include <filesystem>
#include <optional>
#include <string>

namespace app {

inline constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct EscapeOptions {
    std::filesystem::path data_dir = "data";
    // Empty means the per-user default.
    std::filesystem::path save_dir;
    std::string scene;
    int width = 1280;
    int height = 720;
    std::filesystem::path font = kDefaultFont;
    // Empty: no screenshot. Otherwise a PNG of the window once `after` seconds have run, then quit.
    std::filesystem::path screenshot;
    double after = 1;
    // A file descriptor that gets one byte once the first frame is shown (start-up timing);
    // -1 for none.
    int ready_fd = -1;
    // Reloads a scene, picture or sound of the data folder when its file changes, with the
    // lint's findings shown over the game (data_watch.h).
    bool watch = false;
    // The game's debug lines are printed too.
    bool verbose = false;
    bool help = false;
};

// Nullopt with *error set to one line for an unknown option or a bad value.
std::optional<EscapeOptions> parse_escape_options(int argc, char** argv, std::string* error);

// Every option with what it does, for --help.
std::string escape_usage();

}  // namespace app
