// The validator's registration and its end: registerValidation with testlib 0.9.41's
// arguments, validator.testset()/group(), test cases, features, and the overview log of
// named reads and features that the end of a successful run writes.
// Verified by testlib/tests/validator_test.cpp and the probe validator's cases.
#ifndef TESTLIB_SUBSET_VALIDATOR_H
#define TESTLIB_SUBSET_VALIDATOR_H

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "failure.h"
#include "numbers.h"
#include "run.h"
#include "stream.h"

namespace testlib_subset {

// Writes one line per variable that ranged recorded, with " min-value-hit" and/or "
// max-value-hit", and then one line per feature from addFeature, with " hit" when feature() marked
// it. A variable n that hit only its minimum gives "n": min-value-hit.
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
    // When no --testOverviewLogFileName value was given, nothing is written.
    if (file.empty()) return;
    const std::string text = overview_log();
    // "stdout" and "stderr" name the standard streams, not files. Any other name is written in
    // binary mode, and a failed open or write ends the run through fail.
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
    // Works only after registerValidation(argc, argv), which sets with_arguments; otherwise the
    // run ends through fail.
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

// A build that defines __FAST_MATH__ is refused as soon as registration starts.
inline void registerValidation() {
#ifdef __FAST_MATH__
    testlib_subset::fail("Function __testlib_isNaN is not working correctly: possible reason is '-ffast-math'");
#endif
    testlib_subset::Run& state = testlib_subset::run();
    state.mode = testlib_subset::Mode::validator;
    state.registered = true;
    // inf becomes strict standard input named "stdin".
    inf.bindStdin();
}

inline void registerValidation(int argc, char* argv[]) {
    using testlib_subset::fail;
    registerValidation();
    testlib_subset::Run& state = testlib_subset::run();
    state.with_arguments = true;
    // The first pass checks only that --testset and --group have a value (a non-empty one for
    // --testset), and skips each value so it is not read as a key.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--testset") == 0) {
            if (i + 1 == argc || argv[i + 1][0] == '\0') fail("Expected non-empty testset after --testset command line parameter");
            ++i;
        } else if (std::strcmp(argv[i], "--group") == 0) {
            if (i + 1 == argc) fail("Expected group after --group command line parameter");
            ++i;
        }
    }
    // Each key is checked in turn against the same argument, so a value that is itself a key
    // is taken as that key too.
    const std::string usage =
        "Validator must be run with the following arguments: [--testset testset] [--group group] "
        "[--testOverviewLogFileName fileName] [--testMarkupFileName fileName] [--testCase testCase] "
        "[--testCaseFileName fileName]";
    // On a match, value_of moves i onto the value, so the keys checked after it are compared
    // against the value's own argument. "--testset --group g" sets testset to "--group" and group
    // to "g".
    const auto value_of = [&](int& i, const char* key) -> const char* {
        if (std::strcmp(argv[i], key) != 0) return nullptr;
        if (i + 1 == argc) fail(usage);
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--testset") == 0 && (i + 1 == argc || argv[i + 1][0] == '\0')) fail(usage);
        if (const char* value = value_of(i, "--testset")) state.testset = value;
        if (const char* value = value_of(i, "--group")) state.group = value;
        if (const char* value = value_of(i, "--testOverviewLogFileName")) state.overview_file = value;
        // The markup file name is taken and ignored, as is the test case file name below.
        value_of(i, "--testMarkupFileName");
        if (const char* value = value_of(i, "--testCase")) {
            long long k = 0;
            // The test case must read as an integer; otherwise the failure goes through inf as a
            // presentation error.
            if (!testlib_subset::integer_text(value, k)) {
                inf.quit(_pe, "Expected integer, but \"" + testlib_subset::shown(value) + "\" found");
            }
            // The accepted values run from 1 to 1073741822.
            if (k < 1 || k >= 1073741823) fail("Argument testCase should be between 1 and 1073741823, but " + std::to_string(k) + " found");
        }
        value_of(i, "--testCaseFileName");
    }
}

// Later messages name test case k; a first call with 0 numbers all test cases from 1.
inline void setTestCase(int testCase) {
    testlib_subset::Run& state = testlib_subset::run();
    // Only the first call decides the numbering. If it passes 0, every later number is shifted by
    // one, so setTestCase(0) then setTestCase(4) name cases 1 and 5.
    if (!state.test_case_set_before && testCase == 0) state.test_cases_from_zero = true;
    state.test_case_set_before = true;
    // The addition is done in unsigned arithmetic, so INT_MAX wraps instead of overflowing.
    if (state.test_cases_from_zero) testCase = static_cast<int>(static_cast<unsigned>(testCase) + 1u);
    state.has_test_case = true;
    state.test_case = testCase;
    // In a validator, a number below 0 or above 1073741823 after the shift ends the run through
    // fail.
    if (state.mode == testlib_subset::Mode::validator && (testCase < 0 || testCase > 1073741823)) {
        testlib_subset::fail("testCase expected fit in [1,1073741823], but " + std::to_string(testCase) + " doesn't");
    }
}
inline void unsetTestCase() { testlib_subset::run().has_test_case = false; }

inline void disableFinalizeGuard() { testlib_subset::run().guard_alive = false; }

namespace testlib_subset {

// A feature name holds no byte below 0x20 (nor, char being signed, 0x80 and above).
inline void check_feature_name(const std::string& name) {
    for (const char c : name) {
        if (c < ' ') fail("Feature name '" + name + "' contains restricted characters.");
    }
}

}  // namespace testlib_subset

inline void addFeature(const std::string& name) {
    testlib_subset::Run& state = testlib_subset::run();
    // A duplicate is refused before its name is checked.
    if (state.features.count(name)) testlib_subset::fail("Feature " + name + " registered twice.");
    testlib_subset::check_feature_name(name);
    state.features.insert(name);
}
inline void feature(const std::string& name) {
    testlib_subset::Run& state = testlib_subset::run();
    // The name check comes first, so a bad name fails with the restricted-characters message even
    // if it was never registered.
    testlib_subset::check_feature_name(name);
    if (!state.features.count(name)) testlib_subset::fail("Feature " + name + " didn't registered via addFeature(feature).");
    state.features_hit.insert(name);
}

#endif
