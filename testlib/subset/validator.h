// The validator's registration and its end: registerValidation with testlib 0.9.41's
// arguments, validator.testset()/group(), test cases, features, the overview log written
// at exit, the end-of-run check, and the global ensure/ensuref/quit/quitf.
#ifndef TESTLIB_SUBSET_VALIDATOR_H
#define TESTLIB_SUBSET_VALIDATOR_H

#include <cstdarg>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "failure.h"
#include "messages.h"
#include "run.h"
#include "stream.h"

namespace testlib_subset {

inline std::string overview_log() {
    std::string text;
    for (const auto& [name, hits] : run().variables) {
        text += "\"" + name + "\":";
        if (hits.min) text += " min-value-hit";
        if (hits.max) text += " max-value-hit";
        text += "\n";
    }
    for (const auto& [name, hit] : run().features) text += "feature \"" + name + "\":" + (hit ? " hit\n" : "\n");
    return text;
}

inline void write_overview_log() {
    const std::string& file = run().overview_file;
    if (file.empty()) return;
    const std::string text = overview_log();
    if (file == "stdout") {
        std::cout << text << std::flush;
    } else if (file == "stderr") {
        std::cerr << text;
    } else {
        std::ofstream out(file, std::ios::binary);
        if (!out || !(out << text)) fail("Validator::writeTestOverviewLog: can't write test overview log to (" + file + ")");
    }
}

// Runs at exit: a validator must have passed readEof.
inline void finalize_validator() {
    if (run_ending) return;  // a failure is already ending the run
    run_ending = true;
    if (!run().finished && !run().guard_disabled) fail("Validator must end with readEof call.");
    write_overview_log();
}

}  // namespace testlib_subset

// The validator's view of its arguments.
struct Validator {
    std::string testset() const {
        if (!testlib_subset::run().with_arguments) {
            testlib_subset::fail("Validator should be initialized with registerValidation(argc, argv) instead of "
                                 "registerValidation() to support validator.testset()");
        }
        return testlib_subset::run().testset;
    }
    std::string group() const {
        if (!testlib_subset::run().with_arguments) {
            testlib_subset::fail("Validator should be initialized with registerValidation(argc, argv) instead of "
                                 "registerValidation() to support validator.group()");
        }
        return testlib_subset::run().group;
    }
};

inline Validator validator;

inline void registerValidation() {
#ifdef __FAST_MATH__
    testlib_subset::fail("Function __testlib_isNaN is not working correctly: possible reason is '-ffast-math'");
#endif
    testlib_subset::ValidatorRun& state = testlib_subset::run();
    if (!state.registered) std::atexit(testlib_subset::finalize_validator);
    state.registered = true;
    inf.bindStdin();
}

inline void registerValidation(int argc, char* argv[]) {
    registerValidation();
    testlib_subset::ValidatorRun& state = testlib_subset::run();
    state.with_arguments = true;
    const std::string usage =
        "Validator must be run with the following arguments: [--testset testset] [--group group] "
        "[--testOverviewLogFileName fileName] [--testMarkupFileName fileName] [--testCase testCase] "
        "[--testCaseFileName fileName]";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--testset") {
            if (i + 1 == argc || argv[i + 1][0] == '\0') {
                testlib_subset::fail("Expected non-empty testset after --testset command line parameter");
            }
            state.testset = argv[++i];
        } else if (arg == "--group") {
            if (i + 1 == argc) testlib_subset::fail("Expected group after --group command line parameter");
            state.group = argv[++i];
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--testset" || arg == "--group") {
            ++i;
        } else if (arg == "--testOverviewLogFileName" || arg == "--testMarkupFileName" || arg == "--testCase" ||
                   arg == "--testCaseFileName") {
            if (i + 1 == argc) testlib_subset::fail(usage);
            const std::string value = argv[++i];
            if (arg == "--testOverviewLogFileName") state.overview_file = value;
            if (arg == "--testCase") {
                long long k = 0;
                if (value.find('\0') != std::string::npos || !testlib_subset::integer_text(value, k)) {
                    testlib_subset::fail(inf.positioned("Expected integer, but \"" + testlib_subset::shown(value) + "\" found"));
                }
                if (k < 1 || k >= 1073741823) {
                    testlib_subset::fail("Argument testCase should be between 1 and 1073741823, but " + value + " found");
                }
            }
        }
    }
}

// Later failures of `inf` name test case k (before "stdin").
inline void setTestCase(int testCase) { testlib_subset::run().test_case = testCase; }
inline void unsetTestCase() { testlib_subset::run().test_case = -1; }

inline void disableFinalizeGuard() { testlib_subset::run().guard_disabled = true; }

inline void addFeature(const std::string& name) { testlib_subset::run().features.emplace(name, false); }
inline void feature(const std::string& name) {
    const auto found = testlib_subset::run().features.find(name);
    if (found != testlib_subset::run().features.end()) found->second = true;
}

TESTLIB_SUBSET_PRINTF(2, 3) inline void ensuref(bool condition, const char* format, ...) {
    if (condition) return;
    va_list args;
    va_start(args, format);
    const std::string message = testlib_subset::vformat(format, args);
    va_end(args);
    testlib_subset::fail_limited(message);
}

inline void __testlib_ensure(bool condition, const std::string& message) {
    if (!condition) testlib_subset::fail_limited(message);
}
#define ensure(cond) __testlib_ensure((cond), "Condition failed: \"" #cond "\"")

[[noreturn]] inline void quit(TResult verdict, const std::string& message) {
    if (verdict == _fail) testlib_subset::fail_limited(message);
    testlib_subset::fail_limited(testlib_subset::with_item(message, ""));
}

[[noreturn]] TESTLIB_SUBSET_PRINTF(2, 3) inline void quitf(TResult verdict, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = testlib_subset::vformat(format, args);
    va_end(args);
    quit(verdict, message);
}

#endif
