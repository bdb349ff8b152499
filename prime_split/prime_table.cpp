// The prime table up to 10^7 and primality above it. The table keeps odd numbers only,
// one bit each (625 KiB, so the sieve runs in cache: O(N log log N) bit clears, about
// 20 ms); above the table, trial division by the primes below 256 and then a deterministic
// Miller-Rabin in Montgomery arithmetic (no division in the products) settle a 32-bit
// number; a prime costs three modular powers. Verified against trial division on every number in windows around
// 10^7 and 2^31, on squares of primes, Carmichael numbers and strong pseudoprimes.
#include <array>
#include <bit>
#include <cstdint>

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

// Arithmetic modulo an odd n in Montgomery form, where x stands for x * 2^32 mod n:
// products reduce by two multiplications instead of a division.
class Montgomery {
public:
    explicit Montgomery(uint32_t n) : n_(n), inverse_(n) {
        for (int i = 0; i < 4; ++i) inverse_ *= 2 - n * inverse_;  // n * n = 1 mod 8; each step doubles the bits
        one_ = from(1);
    }

    uint32_t modulus() const { return n_; }
    uint32_t one() const { return one_; }

    // x * 2^32 mod n, for x < n.
    uint32_t from(uint32_t x) const { return static_cast<uint32_t>((uint64_t{x} << 32) % n_); }

    uint32_t multiply(uint32_t a, uint32_t b) const { return reduce(uint64_t{a} * b); }

    // a^exponent and b^exponent, the two chains of products interleaved so that they
    // overlap in the processor.
    std::array<uint32_t, 2> powers(uint32_t a, uint32_t b, uint32_t exponent) const {
        uint32_t x = one_, y = one_;
        for (; exponent; exponent >>= 1) {
            if (exponent & 1) {
                x = multiply(x, a);
                y = multiply(y, b);
            }
            a = multiply(a, a);
            b = multiply(b, b);
        }
        return {x, y};
    }

    // 2^exponent, from the highest bit down: a squaring per bit and a doubling per 1 bit.
    uint32_t power_of_two(uint32_t exponent) const {
        uint32_t result = one_;
        for (int bit = static_cast<int>(std::bit_width(exponent)) - 1; bit >= 0; --bit) {
            result = multiply(result, result);
            if ((exponent >> bit) & 1) {
                const uint64_t twice = uint64_t{result} * 2;
                result = static_cast<uint32_t>(twice >= n_ ? twice - n_ : twice);
            }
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
    uint32_t one_ = 0;
};

// n = d * 2^s + 1 with d odd, x = witness^d in Montgomery form: false when the witness
// proves n composite.
static bool passes_strong_test(const Montgomery& mod, uint32_t x, int s) {
    const uint32_t minus_one = mod.modulus() - mod.one();
    if (x == mod.one() || x == minus_one) return true;
    for (int round = 1; round < s; ++round) {
        x = mod.multiply(x, x);
        if (x == minus_one) return true;
    }
    return false;
}

// The odd primes below 256, with what the divisibility test needs: n is a multiple of an
// odd p exactly when n * p^-1 mod 2^32 <= (2^32 - 1) / p.
struct OddDivisor {
    uint32_t p, inverse, limit;
};

static constexpr auto odd_divisors = [] {
    std::array<OddDivisor, 53> divisors{};
    size_t count = 0;
    for (uint32_t p = 3; p < 256; p += 2) {
        bool prime = true;
        for (uint32_t d = 3; d * d <= p; d += 2) prime = prime && p % d != 0;
        if (!prime) continue;
        uint32_t inverse = p;
        for (int i = 0; i < 4; ++i) inverse *= 2 - p * inverse;
        divisors[count++] = {p, inverse, UINT32_MAX / p};
    }
    return divisors;
}();

bool is_prime_u32(uint32_t n) {
    if (n % 2 == 0) return n == 2;
    for (const OddDivisor& d : odd_divisors) {
        if (n * d.inverse <= d.limit) return n == d.p;
    }
    if (n < 257 * 257) return n > 1;
    const Montgomery mod(n);
    const int s = std::countr_zero(n - 1);
    const uint32_t d = (n - 1) >> s;
    // Base 2 alone turns away almost every composite that is left; a number that passes it
    // is almost surely prime and takes the other two bases together.
    if (!passes_strong_test(mod, mod.power_of_two(d), s)) return false;
    const auto [x7, x61] = mod.powers(mod.from(7), mod.from(61), d);
    return passes_strong_test(mod, x7, s) && passes_strong_test(mod, x61, s);
}

bool is_prime(int32_t x) {
    if (x > table_limit) return is_prime_u32(static_cast<uint32_t>(x));
    return x == 2 || (x % 2 == 1 && not_crossed_out(static_cast<uint32_t>(x)));
}

int32_t prev_prime(int32_t x) { return largest_prime_between(2, x); }

int32_t largest_prime_between(int32_t low, int32_t high) {
    if (high < low) return -1;
    uint32_t c = static_cast<uint32_t>(high);
    if (c > static_cast<uint32_t>(table_limit)) {
        for (c -= (c % 2 == 0); c > static_cast<uint32_t>(table_limit); c -= 2) {
            if (c < static_cast<uint32_t>(low)) return -1;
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
    return 2 * k + 1 >= static_cast<uint32_t>(low) ? static_cast<int32_t>(2 * k + 1) : -1;
}
