/*
 * Turns the command line into one run and its exit status: 2 for bad options or a RunError, 0
 * after the help text or the class listing, otherwise what Session::run() returns. Help wins when
 * describe is given too.
 */
#include "app/escape_run/runner.h"

#include <cstdio>

#include "app/escape_run/options.h"
#include "app/escape_run/session.h"
#include "app/host/game_host.h"

namespace app {

int run_escape(int argc, char** argv, const std::function<void(rt::Registry&)>& extra_classes) {
    std::string error;
    auto options = parse_options(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "escape-run: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(run_usage().c_str(), stdout);
        return 0;
    }
    if (options->describe) {
        HostOptions ho;
        ho.extra_classes = extra_classes;
        GameHost host(std::move(ho));
        describe_classes(host.registry());
        return 0;
    }
    try {
        Session session(std::move(*options), extra_classes);
        return session.run();
    } catch (const RunError& e) {
        // Flushed first, so that the lines already printed come out ahead of the message when both
        // streams go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "escape-run: %s\n", e.what());
        return 2;
    }
}

}  // namespace app
