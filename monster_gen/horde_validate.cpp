// horde_validate: proves that a monster-fight test file has exactly the layout that
// horde_maker writes (T; then per test the lines H, n, the n hit points, the n damage
// values; single blanks, a line feed after every line) and respects the limits of
// horde_solver's 32-bit data model: H, hp, dmg at least 1; H + hp - 1 and each test's
// damage total at most 2147483647; plus at most 10^6 tests and 10^7 heroes in all.
// An ordinary testlib validator: exit status 0 when valid, else testlib's FAIL line and 3.
// One pass, memory for one test's arrays. Verified by end-to-end cases over a spread of
// horde_maker command lines and each kind of violation.
#include <algorithm>
#include <climits>
#include <vector>

#include "testlib.h"
#include "validator_hint.h"

constexpr int max_tests = 1000000;
constexpr int max_heroes = 10000000;  // over all tests of the file

int main(int argc, char* argv[]) {
    hint_reads_stdin("horde_validate", argc, argv);
    registerValidation(argc, argv);
    const int tests = inf.readInt(0, max_tests, "T");
    inf.readEoln();
    long long heroes = 0;
    for (int t = 1; t <= tests; ++t) {
        setTestCase(t);  // later failures name the test: "(test case t, stdin, line k)"
        const int H = inf.readInt(1, INT_MAX, "H");
        inf.readEoln();
        const int n = inf.readInt(0, max_heroes, "n");
        inf.readEoln();
        heroes += n;
        inf.ensuref(heroes <= max_heroes, "tests 1 to %d hold %lld heroes, more than the limit of %d in all", t,
                    heroes, max_heroes);
        const std::vector<int> hp = inf.readInts(n, 1, INT_MAX, "hp");
        inf.readEoln();
        for (int i = 0; i < n; ++i) {
            inf.ensuref(hp[i] <= INT_MAX - (H - 1),
                        "H + hp[%d] - 1 = %lld, above 2147483647: horde_solver rounds H / hp up in 32 bits "
                        "(horde_maker files stay within it when mmhp + mhhp - 1 <= 2147483647)",
                        i + 1, static_cast<long long>(H) + hp[i] - 1);
        }
        const std::vector<int> dmg = inf.readInts(n, 1, INT_MAX, "dmg");
        inf.readEoln();
        long long total = 0;
        for (const int d : dmg) total += d;
        inf.ensuref(total <= INT_MAX,
                    "the damage total of the %d heroes is %lld, above 2147483647: horde_solver adds a test's "
                    "damage in 32 bits (horde_maker files stay within it when sum_n * mhdmg <= 2147483647)",
                    n, total);
    }
    inf.readEof();
    return 0;
}
