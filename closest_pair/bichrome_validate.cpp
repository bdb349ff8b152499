// bichrome_validate: proves that a closest-pair test file has exactly the layout that
// bichrome_gen writes ("n m", then one "x y" line per point, the first set before the
// second, single blanks, a line feed after every line) and respects the problem's limits:
// both sets non-empty, at most 500,000 points each, every coordinate within [-10^9, 10^9].
// An ordinary testlib validator: exit status 0 when valid, else testlib's FAIL line and 3.
// One pass over the input, O(1) memory. Verified by end-to-end cases over every
// bichrome_gen kind and each kind of violation.
#include "testlib.h"
#include "validator_hint.h"

constexpr int max_points = 500000;  // per set
constexpr int max_coordinate = 1000000000;

int main(int argc, char* argv[]) {
    hint_reads_stdin("bichrome_validate", argc, argv);
    registerValidation(argc, argv);
    const int n = inf.readInt(1, max_points, "n");
    inf.readSpace();
    const int m = inf.readInt(1, max_points, "m");
    inf.readEoln();
    for (int i = 0; i < n + m; ++i) {
        inf.readInt(-max_coordinate, max_coordinate, "x");
        inf.readSpace();
        inf.readInt(-max_coordinate, max_coordinate, "y");
        inf.readEoln();
    }
    inf.readEof();
    return 0;
}
