// A harness's checks: a broken one ends the run by SIGABRT, which libFuzzer reports as a
// crash and keeps the input of.
#pragma once

#include <cstdlib>

inline void require(bool condition) {
    if (!condition) std::abort();
}
