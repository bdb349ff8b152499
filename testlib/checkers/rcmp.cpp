// rcmp: compares one real of the output with the jury's, within an absolute error of
// 1.5e-6. testlib 0.9.41's standard checker of that name, message for message (acmp is the
// same checker). O(1).
// Verified by the rcmp rows of testlib/tests/std_checkers.json.
#include "one_real.h"
#include "testlib.h"

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    check_one_real(within_absolute_1_5e_6);
}
