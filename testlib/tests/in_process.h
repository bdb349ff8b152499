// Runs the subset in-process for its tests: a fresh run state and fresh streams, the
// end-of-run checks off (these programs never register), and the ending of a run taken as
// an exception and returned as a value.
#ifndef TESTLIB_TESTS_IN_PROCESS_H
#define TESTLIB_TESTS_IN_PROCESS_H

#include <functional>
#include <string>

#include "testlib.h"

namespace testlib_test {

[[maybe_unused]] inline const bool checks_off_at_start = (disableFinalizeGuard(), true);

// Forgets everything of earlier cases: a program of `mode` that has registered.
inline void fresh_run(testlib_subset::Mode mode) {
    testlib_subset::run() = {};
    testlib_subset::run().mode = mode;
    testlib_subset::run().registered = true;
    disableFinalizeGuard();
    inf.unbind();
    ouf.unbind();
    ans.unbind();
}

// How `body` ends the run: nothing when it returns, else the ending.
struct Ending {
    bool ended = false;
    testlib_subset::failure failure;
};

inline Ending ending_of(const std::function<void()>& body) {
    Ending ending;
    testlib_subset::throw_on_fail = true;
    try {
        body();
    } catch (const testlib_subset::failure& f) {
        ending = {true, f};
    }
    testlib_subset::throw_on_fail = false;
    return ending;
}

// What standard error gets, without colour and line end ("wrong answer 3 != 4"), or "" when
// `body` returns.
inline std::string report_of(const std::function<void()>& body) {
    const Ending ending = ending_of(body);
    return ending.ended ? ending.failure.verdict + ending.failure.message : std::string();
}

}  // namespace testlib_test

#endif
