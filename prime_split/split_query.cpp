// One prime-split query. The quotient walk finds the primes above sqrt(r): at step i it
// takes p = prev_prime(r / i), which has at least i multiples up to r, and stops at the
// first p whose second-largest multiple not above r, at least (i - 1) * p, reaches l.
// The small-prime scan then examines every prime j <= sqrt(r) by (r / j - 1) * j >= l.
// Squares and products are formed in 64 bits, so every 32-bit r works. Cost: O(sqrt r)
// divisions, plus a prev_prime search only at steps that can still succeed. Verified
// against a brute force on every 0 <= l <= r <= 300 and on ranges near 2^31.
#include <algorithm>
#include <bit>
#include <cmath>

#include "prime_split.h"

static int64_t floor_sqrt(int64_t r) {
    auto s = static_cast<int64_t>(std::sqrt(static_cast<double>(r)));
    while (s * s > r) --s;
    while ((s + 1) * (s + 1) <= r) ++s;
    return s;
}

static int64_t quotient_walk(int64_t l, int64_t r) {
    const auto ur = static_cast<uint32_t>(r);
    for (int64_t i = 1; i * i <= r; ++i) {
        const int64_t q = ur / static_cast<uint32_t>(i);
        if (q <= 1) continue;
        // prev_prime(q) <= q: when even q fails the test, so does the prime.
        if ((i - 1) * q < l) continue;
        const int64_t p = prev_prime(static_cast<int32_t>(q));
        if ((i - 1) * p >= l) return p;
    }
    return -1;
}

// Every j <= sqrt(r) that the table has not crossed out, read a word of 64 odd numbers
// at a time; 2 on its own.
static int64_t small_prime_scan(int64_t l, int64_t r) {
    const int64_t s = floor_sqrt(r);
    const auto ur = static_cast<uint32_t>(r);
    int64_t best = -1;
    if (s >= 2 && (ur / 2 - 1) * int64_t{2} >= l) best = 2;
    if (s < 3) return best;
    const auto last = static_cast<uint32_t>((s - 1) >> 1);  // 2 * last + 1: the largest odd <= s
    for (uint32_t word = 0; word <= last >> 6; ++word) {
        uint64_t bits = sieve_prime[word];
        if (word == 0) bits &= ~uint64_t{1};  // the number 1
        if (word == last >> 6) bits &= ~uint64_t{0} >> (63 - (last & 63));
        for (; bits; bits &= bits - 1) {
            const uint32_t j = 2 * (word * 64 + static_cast<uint32_t>(std::countr_zero(bits))) + 1;
            if ((ur / j - 1) * int64_t{j} >= l) best = j;
        }
    }
    return best;
}

int32_t largest_split_prime(int32_t l, int32_t r) {
    if (r <= 0) return -1;
    const int64_t walk = quotient_walk(l, r);
    const int64_t scan = small_prime_scan(l, r);
    return static_cast<int32_t>(std::max(walk, scan));
}
