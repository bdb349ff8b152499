// One prime-split query: ranges up to four square roots of r wide by a downward scan of
// the table's primes, wider ones (and l <= 0) by a walk over the quotients r / i and a scan
// below the square root (docs/prime-split.md). O(sqrt r) divisions at most; up to about
// 3 µs near 2^31 when a search must cross a wide prime gap. Verified against a plain
// search on every 0 <= l <= r <= 300, around every switch between the paths, near 2^31.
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
    // Steps with i * (r - l) < r fail: (i - 1) * (r / i) <= r - r / i < l. The walk starts
    // after them.
    const int64_t first = l >= 1 && r > l ? (r + (r - l) - 1) / (r - l) : 1;
    for (int64_t i = first; i * i <= r; ++i) {
        const int64_t q = ur / static_cast<uint32_t>(i);
        if (q <= 1) continue;
        // The prime must reach ceil(l / (i - 1)); when even q falls short, none is searched.
        if ((i - 1) * q < l) continue;
        const int64_t low = l <= 0 ? 2 : std::max<int64_t>(2, (l + i - 2) / (i - 1));
        const int64_t p = largest_prime_between(static_cast<int32_t>(low), static_cast<int32_t>(q));
        if (p > 0) return p;
    }
    return -1;
}

// The largest prime p with floor < p <= top and (r / p - 1) * p >= l, or -1: the primes are
// read from the table downwards, a word of 64 odd numbers at a time, 2 last. top <= table_limit.
static int64_t largest_qualifying_prime(int64_t top, int64_t floor, int64_t l, int64_t r) {
    const auto ur = static_cast<uint32_t>(r);
    // r / p in double precision is exact after truncation: r and p are below 2^32.
    const auto qualifies = [ur, l](uint32_t p) {
        const auto q = static_cast<uint32_t>(static_cast<double>(ur) / p);
        return (int64_t{q} - 1) * p >= l;
    };
    if (top >= 3) {
        const auto last = static_cast<uint32_t>((top - 1) >> 1);  // 2 * last + 1: the largest odd <= top
        for (uint32_t word = last >> 6;; --word) {
            uint64_t bits = table_word(word);
            if (word == last >> 6) bits &= ~uint64_t{0} >> (63 - (last & 63));
            for (; bits; bits &= ~(uint64_t{1} << (63 - std::countl_zero(bits)))) {
                const uint32_t p = 2 * (word * 64 + 63 - static_cast<uint32_t>(std::countl_zero(bits))) + 1;
                if (p <= floor) return -1;
                if (qualifies(p)) return p;
            }
            if (word == 0 || int64_t{word} * 128 <= floor) break;
        }
    }
    return top >= 2 && floor < 2 && qualifies(2) ? 2 : -1;
}

int32_t largest_split_prime(int32_t l, int32_t r) {
    if (r <= 0) return -1;
    const int64_t root = floor_sqrt(r);
    if (l >= 1) {
        const int64_t bound = std::min(int64_t{r} - l, int64_t{r} / 2);
        if (bound <= narrow_roots * root) return static_cast<int32_t>(largest_qualifying_prime(bound, 0, l, r));
    }
    // Only primes above the walk's can raise the answer.
    const int64_t walk = quotient_walk(l, r);
    const int64_t scan = largest_qualifying_prime(root, std::max<int64_t>(walk, 0), l, r);
    return static_cast<int32_t>(std::max(walk, scan));
}
