// rcmp6: compares sequences of reals, each within an absolute or relative error of 1e-6
// (relative to the answer's value), printed with 7 decimals. testlib 0.9.41's standard
// checker of that name, message for message. O(total size), O(1) memory.
// Verified by the rcmp6 rows of testlib/tests/std_checkers.json.
#include "real_sequence.h"
#include "testlib.h"

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    check_real_sequence(1e-6, 7);
}
