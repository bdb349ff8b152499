// How a run ends, as testlib 0.9.41's quit does it: the message is cut at a NUL byte and
// trimmed, named with the test case and cut to 32000 bytes; a failure raised by `inf` or
// `ans` (or by `inf` in a validator, with its line) becomes FAIL with the stream's name;
// a checker's accepting verdict becomes "Extra information in the output file" when the
// output holds more; then the verdict goes to standard error or the report file, and the
// process exits with the verdict's status. Global quit/quitf/ensuref act on `ouf`.
#ifndef TESTLIB_SUBSET_QUIT_H
#define TESTLIB_SUBSET_QUIT_H

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <iostream>
#include <string>

#include "failure.h"
#include "messages.h"
#include "run.h"
#include "stream.h"
#include "verdicts.h"

[[noreturn]] inline void InStream::quit(TResult result, std::string message) {
    using namespace testlib_subset;
    Run& state = run();
    if (state.guard_alive) ++state.quits;
    message = trimmed(message.substr(0, message.find('\0')));
    if (state.has_test_case) {
        const int k = state.test_case;
        if (result != _ok) {
            message = with_item(message, "test case " + std::to_string(k));
        } else {
            message = with_item(message, k == 1 ? "1 test case" : std::to_string(k) + " test cases");
        }
    }
    message = limited(message);
#ifndef ENABLE_UNEXPECTED_EOF
    if (result == _unexpected_eof) result = _pe;
#endif
    if (mode_ != _output && result != _fail) {
        if (mode_ == _input && state.mode == Mode::validator && last_line_ != -1) {
            quit(_fail, with_item(with_item(message, name_), "line " + std::to_string(last_line_)));
        }
        quit(_fail, with_item(message, name_));
    }
    // A checker's output must hold nothing more; an interactor's is the solution's, still
    // running, and is not looked at.
    if ((result == _ok || result == _points || result >= _partially) && state.mode != Mode::interactor &&
        !ouf.seekEof()) {
        quit(_dirt, "Extra information in the output file");
    }
    Verdict verdict = verdict_of(result);
    if (!verdict.known) quit(_fail, "What is the code ??? ");
    const bool to_file = !state.report_file.empty();
    if (result == _points && to_file && state.appes) {
        if (state.points == std::numeric_limits<double>::infinity()) quit(_fail, "Expected points, but infinity found");
        verdict.xml_extra = " points = \"" + without_trailing_zeros(formatted("%.10f", state.points)) + "\"";
    }
    const std::string shown = printable(message);
    if (throw_on_fail) throw failure{shown, verdict.prefix, verdict.exit_code};

    // What is still buffered for standard output goes first; an interactor's, meant for the
    // solution, goes at exit as in testlib (after the verdict).
    if (state.mode != Mode::interactor) std::cout.flush();
    if (to_file) {
        const std::string report = state.appes ? xml_report(verdict, shown) : shown;
        std::FILE* file = std::fopen(state.report_file.c_str(), "w");
        const bool written = file != nullptr && std::fwrite(report.data(), 1, report.size(), file) == report.size();
        if (file == nullptr || std::fclose(file) != 0 || !written) {
            state.report_file.clear();
            quit(_fail, "Can not write to the result file");
        }
    }
    const std::string report = error_report(verdict, shown, to_file, isatty(2) != 0);
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::fflush(stderr);
    state.exit_code = verdict.exit_code;
    if (state.ending) std::_Exit(verdict.exit_code);  // an exit handler failed: exit runs already
    std::exit(verdict.exit_code);
}

inline void InStream::quitf(TResult result, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = testlib_subset::vformat(format, args);
    va_end(args);
    quit(result, message);
}

inline void InStream::quitif(bool condition, TResult result, const char* format, ...) {
    if (!condition) return;
    va_list args;
    va_start(args, format);
    std::string message = testlib_subset::vformat(format, args);
    va_end(args);
    quit(result, message);
}

// A failed condition of this stream: wrong answer on `ouf`, FAIL with the position on the
// others.
inline void InStream::ensuref(bool condition, const char* format, ...) {
    if (condition) return;
    va_list args;
    va_start(args, format);
    std::string message = testlib_subset::vformat(format, args);
    va_end(args);
    quit(_wa, message);
}

[[noreturn]] inline void testlib_subset::fail(const std::string& message) { ouf.quit(_fail, message); }

[[noreturn]] inline void quit(TResult result, const std::string& message) { ouf.quit(result, message); }
[[noreturn]] inline void quit(TResult result, const char* message) { ouf.quit(result, message); }

[[noreturn]] TESTLIB_SUBSET_PRINTF(2, 3) inline void quitf(TResult result, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = testlib_subset::vformat(format, args);
    va_end(args);
    ouf.quit(result, message);
}

TESTLIB_SUBSET_PRINTF(3, 4) inline void quitif(bool condition, TResult result, const char* format, ...) {
    if (!condition) return;
    va_list args;
    va_start(args, format);
    std::string message = testlib_subset::vformat(format, args);
    va_end(args);
    ouf.quit(result, message);
}

TESTLIB_SUBSET_PRINTF(2, 3) inline void ensuref(bool condition, const char* format, ...) {
    if (condition) return;
    va_list args;
    va_start(args, format);
    std::string message = testlib_subset::vformat(format, args);
    va_end(args);
    ouf.quit(_fail, message);
}

inline void __testlib_ensure(bool condition, const std::string& message) {
    if (!condition) ouf.quit(_fail, message);
}
#define ensure(cond) __testlib_ensure((cond), "Condition failed: \"" #cond "\"")

#endif
