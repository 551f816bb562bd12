#include "app/escape_solve/solver.h"
#include "platform/registry.h"
#include "tests/run/probe/probe.h"

int main(int argc, char** argv) {
    return app::run_solve(argc, argv, [](rt::Registry& registry) {
        // Each game the search starts in this process starts as a new process would.
        app::probe::Probe::total_calls = 0;
        app::probe::register_probe(registry);
    });
}
