// The plainest primality test, the reference that the prime table, Miller-Rabin and the
// query answers are checked against (unit tests, the fuzzing harness, split_prime_search.h).
#pragma once

#include <cstdint>

inline bool by_trial_division(uint64_t n) {
    if (n < 2) return false;
    for (uint64_t d = 2; d * d <= n; ++d) {
        if (n % d == 0) return false;
    }
    return true;
}
