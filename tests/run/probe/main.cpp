/*
 * Starts the escape runner with register_probe, which adds the probe's classes.
 */
#include "app/escape_run/runner.h"
#include "tests/run/probe/probe.h"

int main(int argc, char** argv) {
    return app::run_escape(argc, argv, app::probe::register_probe);
}
