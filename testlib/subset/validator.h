// The validator's registration and its end: registerValidation with testlib 0.9.41's
// arguments, validator.testset()/group(), test cases, features, and the overview log of
// named reads and features that the end of a successful run writes.
#ifndef TESTLIB_SUBSET_VALIDATOR_H
#define TESTLIB_SUBSET_VALIDATOR_H

#include <fstream>
#include <iostream>
#include <string>

#include "failure.h"
#include "numbers.h"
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
    for (const std::string& name : run().features) {
        text += "feature \"" + name + "\":" + (run().features_hit.count(name) ? " hit\n" : "\n");
    }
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
    testlib_subset::Run& state = testlib_subset::run();
    state.mode = testlib_subset::Mode::validator;
    state.registered = true;
    inf.bindStdin();
}

inline void registerValidation(int argc, char* argv[]) {
    registerValidation();
    testlib_subset::Run& state = testlib_subset::run();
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
                if (!testlib_subset::integer_text(value, k)) {
                    inf.quit(_pe, "Expected integer, but \"" + testlib_subset::shown(value) + "\" found");
                }
                if (k < 1 || k >= 1073741823) {
                    testlib_subset::fail("Argument testCase should be between 1 and 1073741823, but " + value + " found");
                }
            }
        }
    }
}

// Later messages name test case k.
inline void setTestCase(int testCase) {
    testlib_subset::run().has_test_case = true;
    testlib_subset::run().test_case = testCase;
}
inline void unsetTestCase() { testlib_subset::run().has_test_case = false; }

inline void disableFinalizeGuard() { testlib_subset::run().guard_alive = false; }

inline void addFeature(const std::string& name) { testlib_subset::run().features.insert(name); }
inline void feature(const std::string& name) {
    if (testlib_subset::run().features.count(name)) testlib_subset::run().features_hit.insert(name);
}

#endif
