// The checker's registration and its own ways to end, as testlib 0.9.41 has them:
// registerTestlibCmd (arguments, --testset/--group, --help, the report file and -appes;
// then `inf`, `ouf` and `ans` bound to the three files, a byte order mark skipped on
// `ouf`), checker.testset()/group(), setName, quitp and quitpi.
// Verified end to end by the probe checker (testlib/tests/reference_runs/).
#ifndef TESTLIB_SUBSET_CHECKER_H
#define TESTLIB_SUBSET_CHECKER_H

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "failure.h"
#include "messages.h"
#include "run.h"
#include "stream.h"

// The checker's view of its arguments.
struct Checker {
    std::string testset() const { return testset_; }
    std::string group() const { return group_; }
    std::string testset_ = "tests", group_;
};

inline Checker checker;

namespace testlib_subset {

// The checks of "--testset V" and "--group V" anywhere on the command line, before the
// program counts as registered; their values go to checker.testset() and group().
inline void read_testset_and_group(int argc, char* argv[]) {
#ifdef __FAST_MATH__
    fail("Function __testlib_isNaN is not working correctly: possible reason is '-ffast-math'");
#endif
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--testset") == 0) {
            if (i + 1 == argc || argv[i + 1][0] == '\0') {
                fail("Expected non-empty testset after --testset command line parameter");
            }
            ++i;
        } else if (std::strcmp(argv[i], "--group") == 0) {
            if (i + 1 == argc) fail("Expected group after --group command line parameter");
            ++i;
        }
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--testset") == 0) {
            checker.testset_ = argv[++i];
        } else if (std::strcmp(argv[i], "--group") == 0) {
            checker.group_ = argv[++i];
        }
    }
}

// The checker's command line, "--testset V" and "--group V" taken out, before the streams.
inline std::vector<std::string> checker_arguments(int argc, char* argv[]) {
    read_testset_and_group(argc, argv);
    Run& state = run();
    state.registered = true;
    state.mode = Mode::checker;
    std::vector<std::string> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--testset") == 0 || std::strcmp(argv[i], "--group") == 0) {
            ++i;
        } else {
            args.emplace_back(argv[i]);
        }
    }
    return args;
}

// What --help prints (testlib adds its release notes) on standard error.
inline void print_help() {
    std::fprintf(stderr,
                 "TESTLIB 0.9.41 (the project's compatible subset)\n"
                 "Checker name: \"%s\"\n\n"
                 "Program must be run with the following arguments: \n"
                 "    [--testset testset] [--group group] <input-file> <output-file> <answer-file> "
                 "[<report-file> [<-appes>]]\n\n",
                 run().checker_name.c_str());
}

// The usage message when a fifth argument is not -appes (checkers and interactors alike).
inline constexpr const char* usage_of_report_form =
    "Program must be run with the following arguments: <input-file> <output-file> <answer-file> "
    "[<report-file> [<-appes>]]";

// The report file of the fourth argument, in XML form with a fifth.
inline void set_report_file(const std::vector<std::string>& args) {
    if (args.size() >= 5) {
        run().report_file = args[4];
        run().appes = args.size() == 6;
    }
}

}  // namespace testlib_subset

inline void registerTestlibCmd(int argc, char* argv[]) {
    using namespace testlib_subset;
    const std::vector<std::string> args = checker_arguments(argc, argv);
    if (args.size() > 1 && args[1] == "--help") {
        print_help();
        std::exit(3);  // the end-of-run check then says that no quit happened
    }
    if (args.size() < 4 || args.size() > 6) {
        fail("Program must be run with the following arguments: [--testset testset] [--group group] <input-file> "
             "<output-file> <answer-file> [<report-file> [<-appes>]]\nUse \"--help\" to get help information");
    }
    if (args.size() == 6 && args[5] != "-appes" && args[5] != "-APPES") fail(usage_of_report_form);
    set_report_file(args);
    inf.bindFile(args[1], _input);
    ouf.bindFile(args[2], _output);
    ouf.skipBom();
    ans.bindFile(args[3], _answer);
}

// The name --help shows.
TESTLIB_SUBSET_PRINTF(1, 2) inline void setName(const char* format, ...) {
    va_list args;
    va_start(args, format);
    testlib_subset::run().checker_name = testlib_subset::vformat(format, args);
    va_end(args);
}

// Points: "points P" or "points P message", P as %.10f without trailing zeros (or an int).
[[noreturn]] inline void quitp(double points, const std::string& message = "") {
    testlib_subset::run().points = points;
    const std::string shown = testlib_subset::without_trailing_zeros(testlib_subset::formatted("%.10f", points));
    ouf.quit(_points, message.empty() ? shown : shown + " " + message);
}
[[noreturn]] inline void quitp(float points, const std::string& message = "") {
    quitp(static_cast<double>(points), message);
}
[[noreturn]] inline void quitp(long double points, const std::string& message = "") {
    quitp(static_cast<double>(points), message);
}
[[noreturn]] inline void quitp(int points, const std::string& message = "") {
    testlib_subset::run().points = points;
    ouf.quit(_points, message.empty() ? std::to_string(points) : std::to_string(points) + " " + message);
}
template <typename F>
[[noreturn]] TESTLIB_SUBSET_PRINTF(2, 3) void quitp(F points, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = testlib_subset::vformat(format, args);
    va_end(args);
    quitp(points, message);
}

// Points given as text: "points points_info=INFO message".
[[noreturn]] inline void quitpi(const std::string& points_info, const std::string& message = "") {
    if (points_info.find(' ') != std::string::npos) ouf.quit(_fail, "Parameter 'points_info' can't contain spaces");
    ouf.quit(_points, message.empty() ? "points_info=" + points_info : "points_info=" + points_info + " " + message);
}

#endif
