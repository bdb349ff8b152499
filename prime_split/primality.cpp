// Primality above the prime table: deterministic Miller-Rabin (bases 2, 7 and 61, exact
// below 4759123141) in Montgomery arithmetic, and the search for the largest prime of a
// range, which sieves 64 odd candidates at a time by the odd primes below 256 and runs the
// base-2 test on four survivors at once. Verified against trial division on windows around
// 10^7 and 2^31, pseudoprimes and Carmichael numbers (prime_table_test.cpp).
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "prime_split.h"

namespace {

// Arithmetic modulo an odd n in Montgomery form, where x stands for x * 2^32 mod n:
// products reduce by two multiplications instead of a division.
class Montgomery {
public:
    explicit Montgomery(uint32_t n) : n_(n), inverse_(n), one_((0 - n) % n) {
        for (int i = 0; i < 4; ++i) inverse_ *= 2 - n * inverse_;  // n * n = 1 mod 8; each step doubles the bits
    }

    uint32_t modulus() const { return n_; }
    uint32_t one() const { return one_; }
    uint32_t minus_one() const { return n_ - one_; }

    // x * 2^32 mod n, for x < n.
    uint32_t from(uint32_t x) const { return static_cast<uint32_t>((uint64_t{x} << 32) % n_); }

    uint32_t multiply(uint32_t a, uint32_t b) const { return reduce(uint64_t{a} * b); }

    uint32_t twice(uint32_t a) const {
        const uint64_t t = uint64_t{a} * 2;
        return static_cast<uint32_t>(t >= n_ ? t - n_ : t);
    }

    // Each base to the same exponent, the chains of products interleaved so that they
    // overlap in the processor.
    template <size_t count>
    std::array<uint32_t, count> powers(std::array<uint32_t, count> bases, uint32_t exponent) const {
        std::array<uint32_t, count> result;
        result.fill(one_);
        for (; exponent; exponent >>= 1) {
            if (exponent & 1) {
                for (size_t i = 0; i < count; ++i) result[i] = multiply(result[i], bases[i]);
            }
            for (size_t i = 0; i < count; ++i) bases[i] = multiply(bases[i], bases[i]);
        }
        return result;
    }

private:
    // t * 2^-32 mod n, for t < n * 2^32: t - m * n with m = t / n mod 2^32 is a multiple of
    // 2^32, so its high half is the difference of the high halves, which lies in (-n, n).
    uint32_t reduce(uint64_t t) const {
        const uint32_t m = static_cast<uint32_t>(t) * inverse_;
        const auto high = static_cast<uint32_t>(t >> 32);
        const auto subtract = static_cast<uint32_t>((uint64_t{m} * n_) >> 32);
        return high >= subtract ? high - subtract : high - subtract + n_;
    }

    uint32_t n_;
    uint32_t inverse_;  // n * inverse = 1 mod 2^32
    uint32_t one_;
};

// n = d * 2^s + 1 with d odd, x = witness^d in Montgomery form: false when the witness
// proves n composite.
bool passes_strong_test(const Montgomery& mod, uint32_t x, int s) {
    if (x == mod.one() || x == mod.minus_one()) return true;
    for (int round = 1; round < s; ++round) {
        x = mod.multiply(x, x);
        if (x == mod.minus_one()) return true;
    }
    return false;
}

// For an odd n > 1 that passed base 2: bases 7 and 61.
bool passes_bases_7_and_61(uint32_t n) {
    const Montgomery mod(n);
    const int s = std::countr_zero(n - 1);
    const auto [x7, x61] = mod.powers<2>({mod.from(7), mod.from(61)}, (n - 1) >> s);
    return passes_strong_test(mod, x7, s) && passes_strong_test(mod, x61, s);
}

// The base-2 strong test on four odd numbers at once (n[i] > 1), in step: one pass over
// the bits of n - 1 from the top, the four chains of products interleaved. Bit i of the
// result is set when n[i] passes.
unsigned base_2_tests(const std::array<uint32_t, 4>& n) {
    const std::array<Montgomery, 4> mod{Montgomery(n[0]), Montgomery(n[1]), Montgomery(n[2]), Montgomery(n[3])};
    std::array<uint32_t, 4> x{}, s{};
    int width = 0, checked = 0;  // below bit `checked` some chain may meet 1 or -1
    for (size_t i = 0; i < 4; ++i) {
        x[i] = mod[i].one();
        s[i] = static_cast<uint32_t>(std::countr_zero(n[i] - 1));
        width = std::max(width, static_cast<int>(std::bit_width(n[i] - 1)));
        checked = std::max(checked, static_cast<int>(s[i]) + 1);
    }
    // After bit b, x = 2^((n - 1) >> b): 2^d at bit s, then its squares.
    const auto step = [&](int bit) {
        for (size_t i = 0; i < 4; ++i) {
            x[i] = mod[i].multiply(x[i], x[i]);
            if (((n[i] - 1) >> bit) & 1) x[i] = mod[i].twice(x[i]);
        }
    };
    int bit = width - 1;
    for (; bit >= checked; --bit) step(bit);
    unsigned passed = 0;
    for (; bit >= 1; --bit) {
        step(bit);
        for (size_t i = 0; i < 4; ++i) {
            const auto b = static_cast<uint32_t>(bit);
            const bool pass = (b == s[i] && x[i] == mod[i].one()) || (b <= s[i] && x[i] == mod[i].minus_one());
            passed |= unsigned{pass} << i;
        }
    }
    return passed;
}

// The odd primes below 256, with what a search needs: m = 2^32 / p + 1 gives x / p as
// (x * m) >> 32 for every x < 2^24; half = (p + 1) / 2 is the inverse of 2 mod p; bits are
// p's multiples within a word (0, p, 2p, ...), for p < 64.
struct SmallPrime {
    uint32_t p, half, step, shift;  // step = 64 mod p, shift = 2^16 mod p
    uint64_t m, bits;
    uint32_t inverse, limit;  // n is a multiple of p exactly when n * inverse mod 2^32 <= limit
};

constexpr auto small_primes = [] {
    std::array<SmallPrime, 53> primes{};
    size_t count = 0;
    for (uint32_t p = 3; p < 256; p += 2) {
        bool prime = true;
        for (uint32_t d = 3; d * d <= p; d += 2) prime = prime && p % d != 0;
        if (!prime) continue;
        uint64_t bits = 0;
        for (uint32_t b = 0; b < 64 && p < 64; b += p) bits |= uint64_t{1} << b;
        uint32_t inverse = p;
        for (int i = 0; i < 4; ++i) inverse *= 2 - p * inverse;
        primes[count++] = {p, (p + 1) / 2, 64 % p, 65536 % p, (uint64_t{1} << 32) / p + 1, bits, inverse, UINT32_MAX / p};
    }
    return primes;
}();

// The small primes below 64 (3 .. 61) come first.
constexpr size_t sieved_primes = 17;

// x mod p for x < 2^24.
uint32_t mod_small(uint32_t x, const SmallPrime& sp) {
    return x - static_cast<uint32_t>((x * sp.m) >> 32) * sp.p;
}

// x mod p for any 32-bit x, from its two halves.
uint32_t mod_prime(uint32_t x, const SmallPrime& sp) {
    return mod_small(mod_small(x >> 16, sp) * sp.shift + (x & 0xffff), sp);
}

// For an odd n > 257^2: the strong tests to bases 2, 7 and 61.
bool passes_three_bases(uint32_t n) {
    // The three bases at once: a number that comes this far is often a prime, and then the
    // three chains cost about as much as one.
    const Montgomery mod(n);
    const int s = std::countr_zero(n - 1);
    const auto [x2, x7, x61] = mod.powers<3>({mod.twice(mod.one()), mod.from(7), mod.from(61)}, (n - 1) >> s);
    return passes_strong_test(mod, x2, s) && passes_strong_test(mod, x7, s) && passes_strong_test(mod, x61, s);
}

}  // namespace

bool is_prime_u32(uint32_t n) {
    if (n % 2 == 0) return n == 2;
    for (const SmallPrime& d : small_primes) {
        if (n * d.inverse <= d.limit) return n == d.p;
    }
    return n < 257 * 257 ? n > 1 : passes_three_bases(n);
}

// Whether odd n has no prime factor from 67 to 251 (the smaller ones are sieved out).
static bool no_larger_small_factor(uint32_t n) {
    for (size_t i = sieved_primes; i < small_primes.size(); ++i) {
        if (n * small_primes[i].inverse <= small_primes[i].limit) return false;
    }
    return true;
}

// Candidate j of a window stands for c - 2j, j = 0 .. 63; the odd primes below 64 sieve
// them. For each of these primes, at[i] is the first j whose number is its multiple; the
// next window (c - 128) starts 64 further on. The survivors that trial division by the
// other small primes keeps take the base-2 test: the first alone (usually a prime when the
// range holds one nearby), the rest four at a time.
int32_t largest_prime_above_table(int32_t low, int32_t high) {
    if (high < low) return -1;
    auto c = static_cast<uint32_t>(high) - (high % 2 == 0);
    const auto floor = static_cast<uint32_t>(low);
    if (c < floor) return -1;
    std::array<uint32_t, sieved_primes> at;
    for (size_t i = 0; i < sieved_primes; ++i) {
        const SmallPrime& sp = small_primes[i];
        at[i] = mod_small(mod_prime(c, sp) * sp.half, sp);  // 2j = c mod p
    }
    std::array<uint32_t, 4> batch{};
    size_t filled = 0;
    bool first = true;
    const auto test_batch = [&]() -> int32_t {
        for (size_t i = filled; i < 4; ++i) batch[i] = batch[0];
        filled = 0;
        for (unsigned passed = base_2_tests(batch); passed != 0; passed &= passed - 1) {
            const uint32_t n = batch[static_cast<size_t>(std::countr_zero(passed))];
            if (passes_bases_7_and_61(n)) return static_cast<int32_t>(n);
        }
        return -1;
    };
    for (;;) {
        uint64_t survivors = ~uint64_t{0};
        for (size_t i = 0; i < sieved_primes; ++i) {
            const SmallPrime& sp = small_primes[i];
            survivors &= ~(sp.bits << at[i]);
            at[i] = at[i] >= sp.step ? at[i] - sp.step : at[i] + sp.p - sp.step;
        }
        const uint32_t last = (c - floor) / 2;  // the last j at or above low
        if (last < 63) survivors &= (uint64_t{2} << last) - 1;
        for (; survivors != 0; survivors &= survivors - 1) {
            const uint32_t n = c - 2 * static_cast<uint32_t>(std::countr_zero(survivors));
            if (!no_larger_small_factor(n)) continue;
            if (first) {
                first = false;
                if (passes_three_bases(n)) return static_cast<int32_t>(n);
                continue;
            }
            batch[filled++] = n;
            if (filled == 4) {
                if (const int32_t prime = test_batch(); prime > 0) return prime;
            }
        }
        if (last < 64) return filled > 0 ? test_batch() : -1;
        c -= 128;
    }
}
