// horde_check: judges a monster-fight output against the jury answer: one answer per test of
// the input (its count T is read from the input), each equal to the jury's (any white space
// between them). Messages name the test case. An ordinary testlib checker (CHECKER INPUT
// OUTPUT ANSWER; exit 0 ok, 1 wrong answer, 2 wrong output format, 3 FAIL).
// Verified by end-to-end cases (tests/check_cases.json).
#include "testlib.h"

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    const int tests = inf.readInt(0, 1000000, "T");
    for (int k = 1; k <= tests; ++k) {
        setTestCase(k);
        // -1, or a group size: at most the 10^7 heroes a file holds.
        const int expected = ans.readInt(-1, 10000000, "the answer");
        ans.ensuref(expected != 0, "the jury answer 0 is neither -1 nor a group size");
        const int found = ouf.readInt();
        if (found != expected) quitf(_wa, "expected %d, found %d", expected, found);
    }
    ans.ensuref(ans.seekEof(), "the jury answer holds more than %d answers", tests);
    quitf(_ok, "every answer matches");
}
