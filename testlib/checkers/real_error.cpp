// real_error: compares sequences of reals, each within an absolute or relative error of
// REAL_ERROR (relative to the answer's value; testlib's doubleCompare), a bound the setter
// fixes when compiling: -DREAL_ERROR=1e-5 (default 1e-6). Messages as testlib's rcmp
// checkers, numbers printed with one decimal more than the bound needs (1e-4: 5, 1e-6: 7,
// 2.5e-3: 4). O(total size), O(1) memory.
// Verified by the real_error rows of testlib/tests/std_checkers.json (the default bound, and
// 2.5e-3); with 1e-4, 1e-6 or 1e-9 it is rcmp4, rcmp6 or rcmp9.
#include "real_sequence.h"
#include "testlib.h"

#ifndef REAL_ERROR
#define REAL_ERROR 1e-6
#endif

namespace {

constexpr double bound = REAL_ERROR;
static_assert(bound >= 0 && bound < 1e300, "REAL_ERROR must be a number of at least 0");

// One more than the decimals that show the bound: the k of the first bound·10^k >= 1.
constexpr int decimals() {
    int k = 0;
    for (double scaled = bound; scaled < 0.999999 && k < 15; scaled *= 10) ++k;
    return k + 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    check_real_sequence(bound, decimals());
}
