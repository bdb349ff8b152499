// bichrome_check: judges a closest-pair output against the jury answer, the least squared
// distance: the output must be that one number (any white space around it). An ordinary
// testlib checker (CHECKER INPUT OUTPUT ANSWER; exit 0 ok, 1 wrong answer, 2 wrong output
// format, 3 FAIL); the input is not read. Verified by end-to-end cases (tests/check_cases.json).
#include "testlib.h"

// The largest squared distance of two points with coordinates within 10^9.
constexpr long long largest_answer = 8000000000000000000LL;

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    const long long expected = ans.readLong(0, largest_answer, "the answer");
    ans.ensuref(ans.seekEof(), "the jury answer holds more than one number");
    const long long found = ouf.readLong();
    if (found != expected) quitf(_wa, "expected %lld, found %lld", expected, found);
    quitf(_ok, "the squared distance %lld", expected);
}
