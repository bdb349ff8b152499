// rncmp: compares sequences of reals, each within an absolute error of 1.5e-5 (no relative
// error: 1e9 against 1000000001 is wrong), printed with 10 decimals. testlib 0.9.41's
// standard checker of that name, message for message: its success message counts even a
// single number as "1 numbers". O(total size), O(1) memory.
// Verified by the rncmp rows of testlib/tests/std_checkers.json.
#include "testlib.h"

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    int n = 0;
    while (!ans.seekEof()) {
        ++n;
        const double expected = ans.readDouble();
        const double found = ouf.readDouble();
        const double difference = found - expected;
        if (!((difference < 0 ? -difference : difference) <= 1.5e-5 + 1e-15)) {
            quitf(_wa, "%d%s numbers differ - expected: '%.10f', found: '%.10f'", n, englishEnding(n).c_str(), expected,
                  found);
        }
    }
    quitf(_ok, "%d numbers", n);
}
