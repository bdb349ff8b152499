// The prime table up to 10^7, one bit per odd number, sieved segment by segment on first
// use: a run pays only for the segments its queries reach (none for T = 0, one for 1 4).
// A segment (8 KiB) takes the primes below 64 as repeating word patterns, then crosses out
// the multiples of each larger prime up to its square root. Verified against a plain sieve
// on the whole table (prime_table_test.cpp); details in docs/prime-split.md.
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "prime_split.h"

// Zero-initialised static storage: the pages of a segment are touched only when it is sieved.
uint64_t prime_words[table_words];
uint8_t sieved_segments[segment_count];

namespace {

// The primes below 64 cross out whole words at once: for each group of primes whose product
// is small, the words of one period of their multiples, ANDed together.
constexpr uint32_t pattern_primes[][3] = {{3, 5, 7}, {11, 13, 0}, {17, 19, 0}, {23, 29, 0},
                                          {31, 37, 0}, {41, 43, 0}, {47, 53, 0}, {59, 61, 0}};
constexpr size_t pattern_count = std::size(pattern_primes);

struct Pattern {
    std::vector<uint64_t> words;  // one period: word w stands for the odd numbers of table word w
};

// Bit b of the mask is clear where 2 * (64 w + b) + 1 is a multiple of p: the odd indices
// k = (p - 1) / 2 (mod p).
uint64_t multiples_mask(uint32_t p, uint64_t w) {
    uint64_t mask = ~uint64_t{0};
    const uint64_t first = ((p - 1) / 2 + p - (64 * w) % p) % p;
    for (uint64_t b = first; b < 64; b += p) mask &= ~(uint64_t{1} << b);
    return mask;
}

const std::array<Pattern, pattern_count>& patterns() {
    static const std::array<Pattern, pattern_count> built = [] {
        std::array<Pattern, pattern_count> all;
        for (size_t g = 0; g < pattern_count; ++g) {
            uint32_t period = 1;
            for (uint32_t p : pattern_primes[g]) period *= p == 0 ? 1 : p;
            all[g].words.assign(period, ~uint64_t{0});
            for (uint32_t p : pattern_primes[g]) {
                if (p == 0) continue;
                for (uint32_t w = 0; w < period; ++w) all[g].words[w] &= multiples_mask(p, w);
            }
        }
        return all;
    }();
    return built;
}

// The odd primes from 67 up to the square root of the table's end, by a plain sieve.
const std::vector<uint32_t>& sieving_primes() {
    static const std::vector<uint32_t> primes = [] {
        constexpr uint32_t limit = 3163;  // 3163^2 > 10^7
        std::vector<bool> composite(limit + 1);
        std::vector<uint32_t> found;
        for (uint32_t i = 3; i <= limit; i += 2) {
            if (composite[i]) continue;
            if (i >= 67) found.push_back(i);
            for (uint32_t j = i * i; j <= limit; j += 2 * i) composite[j] = true;
        }
        return found;
    }();
    return primes;
}

}  // namespace

void sieve_segment(size_t segment) {
    const size_t first_word = segment * segment_words;
    const size_t end_word = std::min(first_word + segment_words, table_words);
    uint64_t* const words = prime_words;

    const auto& all = patterns();
    std::array<uint32_t, pattern_count> at{};
    for (size_t g = 0; g < pattern_count; ++g) at[g] = static_cast<uint32_t>(first_word % all[g].words.size());
    for (size_t w = first_word; w < end_word; ++w) {
        uint64_t bits = ~uint64_t{0};
        for (size_t g = 0; g < pattern_count; ++g) {
            bits &= all[g].words[at[g]];
            if (++at[g] == all[g].words.size()) at[g] = 0;
        }
        words[w] = bits;
    }

    // Odd index k stands for 2k + 1; this segment holds k in [low, high).
    const uint64_t low = uint64_t{first_word} * 64, high = uint64_t{end_word} * 64;
    for (const uint32_t p : sieving_primes()) {
        const uint64_t square = uint64_t{p} * p;
        if ((square - 1) / 2 >= high) break;
        // The first odd multiple of p at or above max(p^2, 2 low + 1), as an odd index.
        uint64_t k = (square - 1) / 2;
        if (k < low) k = low + (p - (low - k) % p) % p;
        for (k -= low; k < high - low; k += p) words[first_word + (k >> 6)] &= ~(uint64_t{1} << (k & 63));
    }

    if (segment == 0) {
        words[0] &= ~uint64_t{1};  // 1 is not a prime
        for (const auto& group : pattern_primes) {
            for (uint32_t p : group) {
                if (p != 0) words[p / 128] |= uint64_t{1} << ((p / 2) & 63);
            }
        }
    }
    // The last word also covers odd numbers past the table's end; they stay out of reach.
    sieved_segments[segment] = 1;
}

void sieve_whole_table() {
    for (size_t s = 0; s < segment_count; ++s) {
        if (!sieved_segments[s]) sieve_segment(s);
    }
}

bool is_prime(int32_t x) {
    if (x > table_limit) return is_prime_u32(static_cast<uint32_t>(x));
    if (x % 2 == 0) return x == 2;
    const auto k = static_cast<uint32_t>(x) >> 1;
    return (table_word(k >> 6) >> (k & 63)) & 1;
}

int32_t prev_prime(int32_t x) { return largest_prime_between(2, x); }

int32_t largest_prime_between(int32_t low, int32_t high) {
    if (high < low) return -1;
    if (high > table_limit) {
        const int32_t above = largest_prime_above_table(std::max(low, table_limit + 1), high);
        if (above > 0 || low > table_limit) return above;
        high = table_limit;
    }
    if (high < 3) return high == 2 ? 2 : -1;
    // The highest set bit at or below high's odd index; 2 when no odd prime is left.
    uint32_t k = static_cast<uint32_t>(high - 1) >> 1;  // the largest odd number <= high is 2k + 1
    const uint32_t low_k = low <= 3 ? 1 : static_cast<uint32_t>(low - 1) >> 1;  // 2 low_k + 1 >= low - 1
    size_t word = k >> 6;
    uint64_t bits = table_word(word) & (~uint64_t{0} >> (63 - (k & 63)));
    while (bits == 0) {
        if (word == 0 || word * 64 <= low_k) return low <= 2 ? 2 : -1;
        bits = table_word(--word);
    }
    k = static_cast<uint32_t>(word * 64 + 63 - static_cast<size_t>(std::countl_zero(bits)));
    if (2 * k + 1 >= static_cast<uint32_t>(low)) return static_cast<int32_t>(2 * k + 1);
    return low <= 2 ? 2 : -1;
}
