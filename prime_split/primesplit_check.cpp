// primesplit_check: judges a prime-split output against the jury answer: one answer per
// query of the input (T and the queries are read from the input), each equal to the jury's
// (any white space between them). Messages name the query as a test case and show its
// range. A jury answer other than -1 must be at least 2 and have two multiples in the range.
// An ordinary testlib checker (CHECKER INPUT OUTPUT ANSWER; exit 0 ok, 1 wrong answer, 2
// wrong output format, 3 FAIL). Verified by end-to-end cases (tests/check_cases.json).
#include "testlib.h"

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    const int queries = inf.readInt(0, 10000, "T");
    for (int k = 1; k <= queries; ++k) {
        setTestCase(k);
        const long long l = inf.readInt(), r = inf.readInt();
        const long long expected = ans.readInt(-1, 2147483647, "the answer");
        ans.ensuref(expected == -1 || (expected >= 2 && expected <= r && (r / expected - 1) * expected >= l),
                    "the jury answer %lld has no two multiples in [%lld, %lld]", expected, l, r);
        const int found = ouf.readInt();
        if (found != expected) quitf(_wa, "[%lld, %lld]: expected %lld, found %d", l, r, expected, found);
    }
    ans.ensuref(ans.seekEof(), "the jury answer holds more than %d answers", queries);
    quitf(_ok, "every answer matches");
}
