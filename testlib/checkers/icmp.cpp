// icmp: one signed 32-bit integer against the jury's. testlib 0.9.41's standard checker of
// that name, message for message. O(1).
// Verified by the icmp rows of testlib/tests/std_checkers.json.
#include "testlib.h"

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    const int expected = ans.readInt();
    const int found = ouf.readInt();
    if (expected != found) quitf(_wa, "expected %d, found %d", expected, found);
    quitf(_ok, "answer is %d", expected);
}
