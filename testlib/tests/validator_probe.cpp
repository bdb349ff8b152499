// validator_probe: a testlib validator whose first argument picks what it reads, so that
// end-to-end cases check what only a whole process shows: registerValidation's arguments,
// the failure report on standard error, exit status 3, the end-of-run check and the overview
// log. Builds against the subset or, like every testlib program here, a real testlib.
#include <cstring>
#include <iostream>

#include "testlib.h"

int main(int argc, char* argv[]) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "without_arguments") == 0) {
        registerValidation();
        std::cout << validator.testset() << '\n';
        return 0;
    }
    registerValidation(argc, argv);
    if (std::strcmp(mode, "arguments") == 0) {
        std::cout << "testset [" << validator.testset() << "] group [" << validator.group() << "]\n";
    } else if (std::strcmp(mode, "n_and_array") == 0) {
        const int n = inf.readInt(1, 5, "n");
        inf.readEoln();
        inf.readInts(n, 1, 10, "a");
        inf.readEoln();
    } else if (std::strcmp(mode, "no_readEof") == 0) {
        inf.readInt(1, 10, "n");
        inf.readEoln();
        return 0;
    } else if (std::strcmp(mode, "case_2") == 0) {  // n in test case 2
        setTestCase(2);
        inf.readInt(1, 10, "n");
        inf.readEoln();
    } else if (std::strcmp(mode, "case_3_no_readEof") == 0) {
        setTestCase(3);
        inf.readInt(1, 10, "n");
        inf.readEoln();
        return 0;
    } else if (std::strcmp(mode, "space") == 0) {
        inf.readSpace();
    } else {
        inf.readInt(1, 10, "n");
        inf.readEoln();
    }
    inf.readEof();
    return 0;
}
