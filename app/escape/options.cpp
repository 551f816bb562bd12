/*
 * Describes the command line to CLI11 once, in add_options, and uses that description both to
 * parse arguments and to print the help. The callbacks write straight into an EscapeOptions and
 * return whether the value is acceptable. Fields that no option touches keep the defaults of the
 * struct.
 */
#include "app/escape/options.h"

#include <CLI/CLI.hpp>
#include <string_view>

#include "app/cli/command_line.h"

namespace app {

namespace {

// Splits at the first x, so 1280x720 gives 1280 and 720. The width is stored before the height is
// read, so a refused size can leave w changed.
bool read_size(std::string_view text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto side = [](std::string_view s, int& out) {
        return read_number(std::string(s), out, 64) && out <= 16384;
    };
    return side(text.substr(0, x), w) && side(text.substr(x + 1), h);
}

// Every option of escape, read into o. No option takes an empty value.
void add_options(CLI::App& cli, EscapeOptions& o) {
    // Makes a callback for a path or a string alike. It keeps a reference to the field, so o has
    // to outlive the parsing.
    auto text = [](auto& out) {
        return [&out](const std::string& v) {
            out = v;
            return !v.empty();
        };
    };
    add_checked_option(cli, "--data", text(o.data_dir), "the game's folder (data)")
        ->type_name("DIR");
    add_checked_option(cli, "--save-dir", text(o.save_dir),
                       "the app data folder (the per-user one)")
        ->type_name("DIR");
    add_checked_option(cli, "--scene", text(o.scene), "the scene to start in (game.json's first)")
        ->type_name("NAME");
    add_checked_option(
        cli, "--size", [&o](const std::string& v) { return read_size(v, o.width, o.height); },
        "the window's size, 64 to 16384 a side (1280x720)")
        ->type_name("WxH");
    add_checked_option(cli, "--font", text(o.font), "the font of every text")->type_name("FILE");
    add_checked_option(cli, "--screenshot", text(o.screenshot),
                       "save a PNG of the window once --after seconds have run, then quit")
        ->type_name("FILE.png");
    add_checked_option(
        cli, "--after", [&o](const std::string& v) { return read_number(v, o.after, 0.0); },
        "seconds before the screenshot (1)")
        ->type_name("SECONDS");
    add_checked_option(
        cli, "--ready-fd", [&o](const std::string& v) { return read_number(v, o.ready_fd, 0); },
        "write one byte to this file descriptor once the first frame is shown")
        ->type_name("FD");
    cli.add_flag("--watch", o.watch,
                 "reload a scene, picture or sound when its file changes, showing what escape-lint "
                 "finds in it until it is fixed");
    cli.add_flag("--verbose", o.verbose, "print the game's debug lines too");
}

constexpr const char* kAbout = "The escape room in a window.";

}  // namespace

// The options here are only a target for the callbacks to refer to; nothing is parsed into them.
std::string escape_usage() {
    EscapeOptions o;
    CLI::App cli(kAbout, "escape");
    add_options(cli, o);
    return cli.help();
}

// Asking for help is not an error: the options come back with help set and *error is not written
// here, so a caller has to look at that field before it starts a game.
std::optional<EscapeOptions> parse_escape_options(int argc, char** argv, std::string* error) {
    EscapeOptions o;
    CLI::App cli(kAbout, "escape");
    add_options(cli, o);
    switch (parse_command_line(cli, argc, argv, error)) {
        case ParseResult::refused:
            return std::nullopt;
        case ParseResult::help:
            o.help = true;
            break;
        case ParseResult::run:
            break;
    }
    return o;
}

}  // namespace app
