// The interactor's registration, as testlib 0.9.41 has it: registerInteraction binds `inf`
// to the test, `tout` (an output file for the checker, emptied at once) to the second
// argument, `ouf` to standard input (what the solution writes, read non-strictly, a byte
// order mark kept) and `ans` to an optional answer file; a fourth and fifth argument give
// the report file as for a checker. Unlike the checker it leaves "--testset V" and
// "--group V" among the positional arguments. Writing to the solution is the program's
// own (standard output, flushed by it); quit adds no check of leftover output, and a
// return from main without a quit is silent.
// Verified end to end by the probe interactor (testlib/tests/interactor_cases.json) and
// through pipes against scripted solutions (testlib/tests/interactions.py).
#ifndef TESTLIB_SUBSET_INTERACTOR_H
#define TESTLIB_SUBSET_INTERACTOR_H

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "checker.h"
#include "failure.h"
#include "run.h"
#include "stream.h"

// What the interactor leaves for the checker.
inline std::ofstream tout;

inline void registerInteraction(int argc, char* argv[]) {
    using namespace testlib_subset;
    read_testset_and_group(argc, argv);
    Run& state = run();
    state.registered = true;
    state.mode = Mode::interactor;
    const std::vector<std::string> args(argv, argv + argc);
    if (args.size() > 1 && args[1] == "--help") {
        print_help();
        std::exit(3);
    }
    if (args.size() < 3 || args.size() > 6) {
        fail("Program must be run with the following arguments: <input-file> <output-file> [<answer-file> "
             "[<report-file> [<-appes>]]]\nUse \"--help\" to get help information");
    }
    if (args.size() == 6 && args[5] != "-appes" && args[5] != "-APPES") fail(usage_of_report_form);
    set_report_file(args);
    inf.bindFile(args[1], _input);
    tout.open(args[2], std::ios::out | std::ios::trunc | std::ios::binary);
    if (!tout.is_open()) fail("Can not write to the test-output-file '" + args[2] + "'");
    ouf.bindStandardInput(_output);
    if (args.size() > 3) {
        ans.bindFile(args[3], _answer);
    } else {
        ans.bindNothing(_answer, "unopened answer stream");
    }
}

#endif
