// The shipped validators' one line about their input: a testlib validator reads the test
// from standard input and ignores other arguments, so given a file argument or --help it
// says so on standard error and then validates standard input as testlib does. Plain C++,
// apart from testlib, so that a build against a real testlib prints the same line.
#ifndef VALIDATOR_HINT_H
#define VALIDATOR_HINT_H

#include <cstdio>
#include <cstring>

// Writes "PROGRAM: checks the test on standard input: PROGRAM < FILE" when an argument is
// --help or a file name (an argument not starting with '-' that is no value of testlib's
// options); nothing otherwise.
inline void hint_reads_stdin(const char* program, int argc, char* argv[]) {
    static const char* const testlib_options[] = {"--testset",          "--group",    "--testOverviewLogFileName",
                                                  "--testMarkupFileName", "--testCase", "--testCaseFileName"};
    bool hint = false;
    for (int i = 1; i < argc; ++i) {
        bool option = false;
        for (const char* name : testlib_options) option = option || std::strcmp(argv[i], name) == 0;
        if (option) {
            ++i;  // its value
        } else if (std::strcmp(argv[i], "--help") == 0 || (argv[i][0] != '-' && argv[i][0] != '\0')) {
            hint = true;
        }
    }
    if (hint) std::fprintf(stderr, "%s: checks the test on standard input: %s < FILE\n", program, program);
}

#endif
