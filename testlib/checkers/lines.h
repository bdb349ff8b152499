// The walk of testlib's line checkers (lcmp, fcmp): the answer line by line (a CR before
// LF dropped; an empty last line of the answer not counted), each against the output's
// line of the same number (an empty line past the output's end), compared by `same`.
// Leftover non-blank output is "Extra information in the output file" (testlib's ending).
// O(total size); a line at a time in memory.
#ifndef TESTLIB_CHECKERS_LINES_H
#define TESTLIB_CHECKERS_LINES_H

#include <string>

#include "testlib.h"

template <typename Same>
[[noreturn]] void check_lines(Same same) {
    int n = 0;
    std::string expected, found;
    while (!ans.eof()) {
        expected = ans.readLine();
        if (expected.empty() && ans.eof()) break;
        found = ouf.readLine();
        ++n;
        if (!same(expected, found)) {
            quitf(_wa, "%d%s lines differ - expected: '%s', found: '%s'", n, englishEnding(n).c_str(),
                  compress(expected).c_str(), compress(found).c_str());
        }
    }
    if (n == 1) quitf(_ok, "single line: '%s'", compress(found).c_str());
    quitf(_ok, "%d lines", n);
}

#endif
