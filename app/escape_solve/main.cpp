/*
 * Hands the command line to run_solve and exits with the status it returns.
 */
#include "app/escape_solve/solver.h"

int main(int argc, char** argv) {
    return app::run_solve(argc, argv, {});
}
