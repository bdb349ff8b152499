// The prime-split answer by plain search: the primes from the largest that could have two
// multiples in [l, r] downwards, each tested by trial division. O((r - l) sqrt r) at worst;
// for narrow ranges, small r, and l <= 0 (where it stops at the largest prime not above r).
#pragma once

#include <algorithm>
#include <cstdint>

#include "trial_division.h"

// The largest prime p with two multiples in [l, r] (0 counting as a multiple), or -1.
// Two multiples of p with l >= 1 are at least p apart and the larger is at least 2p, so
// p <= min(r - l, r / 2); from l <= 0 every p <= r has 0 and p.
inline int64_t split_prime_by_search(int64_t l, int64_t r) {
    const int64_t top = l <= 0 ? r : std::min(r - l, r / 2);
    for (int64_t p = top; p >= 2; --p) {
        if ((r / p - 1) * p >= l && by_trial_division(static_cast<uint64_t>(p))) return p;
    }
    return -1;
}
