// The prime table up to 10^7 and primality above it. The table keeps odd numbers only,
// one bit each (625 KiB, so the sieve runs in cache: O(N log log N) bit clears, about
// 20 ms); above the table a deterministic Miller-Rabin settles a 32-bit number in three
// modular powers. Verified against trial division on every number in windows around
// 10^7 and 2^31, on squares of primes, Carmichael numbers and strong pseudoprimes.
#include <bit>

#include "prime_split.h"

std::vector<uint64_t> sieve_prime((table_limit / 2 + 63) / 64, ~uint64_t{0});

static bool not_crossed_out(uint32_t odd) {
    const uint32_t k = odd >> 1;
    return (sieve_prime[k >> 6] >> (k & 63)) & 1;
}

static void cross_out(uint32_t odd) {
    const uint32_t k = odd >> 1;
    sieve_prime[k >> 6] &= ~(uint64_t{1} << (k & 63));
}

void cross_out_composites() {
    static bool crossed_out = false;  // once per process, however often a caller asks
    if (crossed_out) return;
    crossed_out = true;
    const uint32_t n = table_limit;
    for (uint32_t i = 3; i <= n / i; i += 2) {
        if (!not_crossed_out(i)) continue;
        for (uint32_t j = i * i; j <= n; j += 2 * i) cross_out(j);
    }
}

static uint32_t mul_mod(uint64_t a, uint64_t b, uint32_t n) {
    return static_cast<uint32_t>(a * b % n);  // a, b < n < 2^32: the product fits 64 bits
}

static uint32_t pow_mod(uint32_t base, uint32_t exponent, uint32_t n) {
    uint32_t result = 1;
    for (; exponent; exponent >>= 1) {
        if (exponent & 1) result = mul_mod(result, base, n);
        base = mul_mod(base, base, n);
    }
    return result;
}

// n odd, n > witness: false when `witness` proves n composite.
static bool passes_strong_test(uint32_t n, uint32_t witness) {
    uint32_t d = n - 1;
    const int s = std::countr_zero(d);
    d >>= s;
    uint32_t x = pow_mod(witness, d, n);
    if (x == 1 || x == n - 1) return true;
    for (int round = 1; round < s; ++round) {
        x = mul_mod(x, x, n);
        if (x == n - 1) return true;
    }
    return false;
}

bool is_prime_u32(uint32_t n) {
    static constexpr uint32_t small_primes[] = {2,  3,  5,  7,  11, 13, 17, 19, 23,
                                                29, 31, 37, 41, 43, 47, 53, 59, 61};
    for (uint32_t p : small_primes) {
        if (n % p == 0) return n == p;
    }
    if (n < 67 * 67) return n > 1;
    return passes_strong_test(n, 2) && passes_strong_test(n, 7) && passes_strong_test(n, 61);
}

bool is_prime(int32_t x) {
    if (x > table_limit) return is_prime_u32(static_cast<uint32_t>(x));
    return x == 2 || (x % 2 == 1 && not_crossed_out(static_cast<uint32_t>(x)));
}

int32_t prev_prime(int32_t x) {
    uint32_t c = static_cast<uint32_t>(x);
    if (c > static_cast<uint32_t>(table_limit)) {
        for (c -= (c % 2 == 0); c > static_cast<uint32_t>(table_limit); c -= 2) {
            if (is_prime_u32(c)) return static_cast<int32_t>(c);
        }
    }
    if (c < 3) return 2;
    // The highest bit at or below c's, skipping bit 0 (the number 1); bit 1 (3) is set.
    uint32_t k = (c - 1) >> 1;  // the largest odd number <= c is 2k + 1
    size_t word = k >> 6;
    uint64_t bits = sieve_prime[word] & (~uint64_t{0} >> (63 - (k & 63)));
    if (word == 0) bits &= ~uint64_t{1};
    while (bits == 0) {
        bits = sieve_prime[--word];
        if (word == 0) bits &= ~uint64_t{1};
    }
    k = static_cast<uint32_t>(word * 64 + 63 - static_cast<size_t>(std::countl_zero(bits)));
    return static_cast<int32_t>(2 * k + 1);
}
