// acmp: compares one real of the output with the jury's, within an absolute error of
// 1.5e-6. testlib 0.9.41's standard checker of that name, message for message (it behaves
// exactly as rcmp). O(1).
// Verified by the acmp rows of testlib/tests/std_checkers.json.
#include "one_real.h"
#include "testlib.h"

int main(int argc, char* argv[]) {
    registerTestlibCmd(argc, argv);
    check_one_real(within_absolute_1_5e_6);
}
