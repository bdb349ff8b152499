// The state of a run, shared by the streams, the registration functions and the ending:
// the program's mode, the end-of-run checks, the test case, the checker's report file, and
// the names and features a validator's overview log reports. Recording a named read is
// O(1) when a read repeats the last name, else O(log names).
// Verified through the validator and checker tests.
#ifndef TESTLIB_SUBSET_RUN_H
#define TESTLIB_SUBSET_RUN_H

#include <limits>
#include <map>
#include <set>
#include <string>

namespace testlib_subset {

enum class Mode { unknown, generator, validator, checker, interactor };

struct Run {
    Mode mode = Mode::unknown;
    bool registered = false;
    // The end-of-run checks are on (disableFinalizeGuard turns them off).
    bool guard_alive = true;
    int quits = 0;      // quit calls while the checks were on
    int read_eofs = 0;  // readEof calls of `inf` that passed
    // The process is ending (exit handlers run): a failure then ends it at once.
    bool ending = false;
    // The exit status a quit chose; 0 while none did.
    int exit_code = 0;

    // setTestCase: later messages name the test case.
    bool has_test_case = false;
    int test_case = 0;
    bool test_case_set_before = false;
    bool test_cases_from_zero = false;

    // Validator: its arguments and overview log.
    bool with_arguments = false;
    std::string testset = "tests", group;
    std::string overview_file;
    struct Hits {
        bool min = false, max = false;
    };
    std::map<std::string, Hits> variables;
    // The entry of the last name recorded (nullptr: not recorded), as reads repeat names.
    std::string last_name;
    Hits* last_hits = nullptr;
    std::set<std::string> features, features_hit;

    // Checker and interactor: the report file (empty: standard error), its XML form, the
    // points of quitp.
    std::string report_file;
    bool appes = false;
    double points = std::numeric_limits<double>::infinity();
    std::string checker_name = "untitled checker";
};

// Defined before the end-of-run checks (finalize.h), so destroyed after them.
inline Run run_state;
inline Run& run() { return run_state; }

// Records a named range read that passed, for the overview log. A '~' at the start (end)
// of a name of at least two bytes, "~~" excepted, is dropped and counts the minimum
// (maximum) as hit; names with a digit or a byte below 0x20 (or, char being signed, above
// 0x7F) are not recorded.
inline void record_variable(const std::string& name, bool min_hit, bool max_hit) {
    if (name.empty()) return;
    Run& state = run();
    const bool marked = name.size() >= 2 && name != "~~";
    const bool any_min = marked && name.front() == '~';
    const bool any_max = marked && name.back() == '~';
    if (name != state.last_name || state.variables.empty()) {
        state.last_name = name;
        state.last_hits = nullptr;
        for (const char c : name) {
            if ((c >= '0' && c <= '9') || c < ' ') return;
        }
        state.last_hits = &state.variables[name.substr(any_min ? 1 : 0, name.size() - any_min - any_max)];
    }
    if (state.last_hits == nullptr) return;
    state.last_hits->min = state.last_hits->min || min_hit || any_min;
    state.last_hits->max = state.last_hits->max || max_hit || any_max;
}

}  // namespace testlib_subset

#endif
