// dcmp: compares one real of the output with the jury's, within an absolute or relative
// error of 1e-6 (testlib's doubleCompare, relative to the jury's value). testlib 0.9.41's
// standard checker of that name, message for message. O(1).
// Verified by the dcmp rows of testlib/tests/std_checkers.json.
#include "one_real.h"
#include "testlib.h"

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    check_one_real([](double expected, double found) { return doubleCompare(expected, found, 1e-6); });
}
