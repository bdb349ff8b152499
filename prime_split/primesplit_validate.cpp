// primesplit_validate: proves that a prime-split test file has the natural layout ("T",
// then one "l r" line per query, single blanks, a line feed after every line), l and r
// any signed 32-bit integers, and at most 10^4 queries (primesplit answers that many of
// its slowest kind well within a second). An ordinary testlib validator: exit status 0
// when valid, else testlib's FAIL line and 3. One pass, O(1) memory. Verified by
// end-to-end cases.
#include <climits>

#include "testlib.h"
#include "validator_hint.h"

constexpr int max_queries = 10000;

int main(int argc, char* argv[]) {
    hint_reads_stdin("primesplit_validate", argc, argv);
    registerValidation(argc, argv);
    const int queries = inf.readInt(0, max_queries, "T");
    inf.readEoln();
    for (int q = 0; q < queries; ++q) {
        inf.readInt(INT_MIN, INT_MAX, "l");
        inf.readSpace();
        inf.readInt(INT_MIN, INT_MAX, "r");
        inf.readEoln();
    }
    inf.readEof();
    return 0;
}
