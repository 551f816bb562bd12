/*
 * Parses the options, starts the window and runs it, turning each outcome into an exit status: 2
 * when parsing or starting fails, 0 after help, otherwise whatever run() returns.
 */
#include <cstdio>

#include "app/escape/options.h"
#include "app/escape/window_app.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = app::parse_escape_options(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "escape: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::escape_usage().c_str(), stdout);
        return 0;
    }
    app::WindowApp window(*options);
    if (!window.start(&error)) {
        std::fprintf(stderr, "escape: %s\n", error.c_str());
        return 2;
    }
    return window.run();
}
