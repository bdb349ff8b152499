// The end-of-run checks that testlib 0.9.41 makes when the process exits (main returns or
// exit is called): a checker must have quit, a validator must have passed inf.readEof(),
// and every program must have registered; then a successful validator writes its overview
// log. disableFinalizeGuard() turns the checks off.
// Verified end to end by the probe validator and the probe checker.
#ifndef TESTLIB_SUBSET_FINALIZE_H
#define TESTLIB_SUBSET_FINALIZE_H

#include "failure.h"
#include "run.h"
#include "validator.h"

namespace testlib_subset {

struct FinalizeGuard {
    FinalizeGuard() = default;
    FinalizeGuard(const FinalizeGuard&) = delete;
    FinalizeGuard& operator=(const FinalizeGuard&) = delete;

    ~FinalizeGuard() {
        Run& state = run();
        state.ending = true;
        const bool alive = state.guard_alive;
        state.guard_alive = false;
        if (alive) {
            if (state.mode == Mode::checker && state.quits == 0) fail("Checker must end with quit or quitf call.");
            if (state.mode == Mode::validator && state.read_eofs == 0 && state.quits == 0) {
                fail("Validator must end with readEof call.");
            }
            if (!state.registered) {
                fail("Call register-function in the first line of the main (registerTestlibCmd or other similar)");
            }
        }
        if (state.exit_code == 0) write_overview_log();
    }
};

// Made after the run state and the streams, so it runs its checks while they still exist.
inline FinalizeGuard finalize_guard;

}  // namespace testlib_subset

#endif
