/*
 * Passes the command line to run_escape, with an empty third argument, and returns its result as
 * the exit code.
 */
#include "app/escape_run/runner.h"

int main(int argc, char** argv) {
    return app::run_escape(argc, argv, {});
}
