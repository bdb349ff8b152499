// The walk of testlib's rcmp checkers: for each real of the answer one real of the output,
// compared by doubleCompare with the given bound (absolute, or relative to the answer's
// value); numbers and errors printed with `decimals` digits after the point. An output that
// runs out is a format error; leftover non-blank output is "Extra information in the
// output file" (testlib's ending). O(total size), O(1) memory.
#ifndef TESTLIB_CHECKERS_REAL_SEQUENCE_H
#define TESTLIB_CHECKERS_REAL_SEQUENCE_H

#include "testlib.h"

[[noreturn]] inline void check_real_sequence(double bound, int decimals) {
    int n = 0;
    double expected = 0, found = 0;
    while (!ans.seekEof()) {
        ++n;
        expected = ans.readDouble();
        found = ouf.readDouble();
        if (!doubleCompare(expected, found, bound)) {
            quitf(_wa, "%d%s numbers differ - expected: '%.*f', found: '%.*f', error = '%.*f'", n,
                  englishEnding(n).c_str(), decimals, expected, decimals, found, decimals, doubleDelta(expected, found));
        }
    }
    if (n == 1) {
        quitf(_ok, "found '%.*f', expected '%.*f', error '%.*f'", decimals, found, decimals, expected, decimals,
              doubleDelta(expected, found));
    }
    quitf(_ok, "%d numbers", n);
}

#endif
