// The validator's run state, shared by the input stream and the registration: its
// arguments, the end-of-run checks and the names and features the overview log reports.
// Recording a named read is O(1) when a read repeats the last name, else O(log names).
#ifndef TESTLIB_SUBSET_RUN_H
#define TESTLIB_SUBSET_RUN_H

#include <map>
#include <string>

namespace testlib_subset {

// The run's validator state: arguments, the end-of-run checks, the overview log.
struct ValidatorRun {
    bool registered = false;
    bool with_arguments = false;
    bool finished = false;  // readEof passed
    bool guard_disabled = false;
    std::string testset = "tests", group;
    std::string overview_file;
    int test_case = -1;
    struct Hits {
        bool min = false, max = false;
    };
    std::map<std::string, Hits> variables;
    // The entry of the last name recorded (nullptr: not recorded), as reads repeat names.
    std::string last_name;
    Hits* last_hits = nullptr;
    std::map<std::string, bool> features;
};

inline ValidatorRun& run() {
    static ValidatorRun state;
    return state;
}

// Records a named range read that passed, for the overview log.
inline void record_variable(const std::string& name, bool min_hit, bool max_hit) {
    if (name.empty()) return;
    ValidatorRun& state = run();
    if (name != state.last_name || state.variables.empty()) {
        state.last_name = name;
        state.last_hits = nullptr;
        std::string key = name;
        if (key[0] == '~') key.erase(0, 1);
        if (!key.empty() && key.back() == '~') key.pop_back();
        for (const char c : key) {
            if ((c >= '0' && c <= '9') || static_cast<signed char>(c) < 0x20) return;
        }
        state.last_hits = &state.variables[key];
    }
    if (state.last_hits == nullptr) return;
    state.last_hits->min = state.last_hits->min || min_hit || name[0] == '~';
    state.last_hits->max = state.last_hits->max || max_hit || name.back() == '~';
}

}  // namespace testlib_subset

#endif
