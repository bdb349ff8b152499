// The one-real checkers of testlib (rcmp, acmp, dcmp): one real from the answer, one from
// the output, accepted by `accepts(expected, found)`; both printed with 10 decimals.
// Leftover non-blank output is "Extra information in the output file" (testlib's ending).
// O(1).
#ifndef TESTLIB_CHECKERS_ONE_REAL_H
#define TESTLIB_CHECKERS_ONE_REAL_H

#include "testlib.h"

template <typename Accepts>
[[noreturn]] void check_one_real(Accepts accepts) {
    const double expected = ans.readDouble();
    const double found = ouf.readDouble();
    if (!accepts(expected, found)) quitf(_wa, "expected %.10f, found %.10f", expected, found);
    quitf(_ok, "answer is %.10f", expected);
}

// Within an absolute error of 1.5e-6 (+ 1e-15), as rcmp and acmp accept.
inline bool within_absolute_1_5e_6(double expected, double found) {
    const double difference = found - expected;
    return (difference < 0 ? -difference : difference) <= 1.5e-6 + 1e-15;
}

#endif
