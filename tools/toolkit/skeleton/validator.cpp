// Checks a test: n (1 to 200,000), then n integers of [-10^9, 10^9] on one line, single
// spaces, a line feed after each line, nothing after.
#include "testlib.h"

int main(int argc, char* argv[]) {
    registerValidation(argc, argv);
    const int n = inf.readInt(1, 200000, "n");
    inf.readEoln();
    inf.readInts(n, -1000000000, 1000000000, "a");
    inf.readEoln();
    inf.readEof();
}
