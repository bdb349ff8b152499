// How every part of the subset ends the run on a failed check: fail(message) ends it as
// testlib's quit(_fail, message) does ("FAIL message" on standard error, exit status 3; the
// whole ending is in quit.h). Code that runs the subset in-process many times (its tests,
// the options fuzzer) sets throw_on_fail and takes the ending as an exception instead.
#ifndef TESTLIB_SUBSET_FAILURE_H
#define TESTLIB_SUBSET_FAILURE_H

#include <string>

namespace testlib_subset {

// The ending of a run as an exception: what standard error would start with ("FAIL ",
// "wrong answer ", ...), the message as printed, and the exit status.
struct failure {
    std::string message;
    std::string verdict;
    int exit_code = 3;
};
inline bool throw_on_fail = false;

[[noreturn]] inline void fail(const std::string& message);

}  // namespace testlib_subset

#endif
