// Prime-split queries: for a range [l, r], the largest prime that divides two different
// numbers of the range (0 counting as a multiple of every prime), or -1.
#pragma once

#include <cstddef>
#include <cstdint>

// The prime table covers 0 .. table_limit.
inline constexpr int32_t table_limit = 10'000'000;

// The table keeps odd numbers only: bit k of word k / 64 is 1 when 2k + 1 is a prime. It is
// sieved in segments of segment_words words, each on first use (table_word).
inline constexpr size_t table_words = (table_limit / 2 + 63) / 64;
inline constexpr size_t segment_words = 1024;
inline constexpr size_t segment_count = (table_words + segment_words - 1) / segment_words;
extern uint64_t prime_words[table_words];
extern uint8_t sieved_segments[segment_count];

// Sieves one segment of the table.
void sieve_segment(size_t segment);

// Sieves every segment not yet sieved.
void sieve_whole_table();

// Word w of the table (odd numbers 128 w + 1 .. 128 w + 127), for w < table_words.
inline uint64_t table_word(size_t w) {
    if (!sieved_segments[w / segment_words]) [[unlikely]] sieve_segment(w / segment_words);
    return prime_words[w];
}

// Exact primality of a 32-bit number by deterministic Miller-Rabin (bases 2, 7 and 61,
// enough for every n < 4759123141, in Montgomery arithmetic), after trial division by the
// primes below 256.
bool is_prime_u32(uint32_t n);

// For x >= 2: the table up to table_limit, Miller-Rabin above it.
bool is_prime(int32_t x);

// For x >= 2: the largest prime not above x.
int32_t prev_prime(int32_t x);

// For low >= 2: the largest prime in [low, high], or -1 when there is none. Tests only the
// numbers in that range.
int32_t largest_prime_between(int32_t low, int32_t high);

// For table_limit < low: the same, above the table (primality.cpp).
int32_t largest_prime_above_table(int32_t low, int32_t high);

// Ranges with l >= 1 whose answer is at most this many square roots of r are searched from
// the top of the table downwards; wider ones (and l <= 0) take the quotient walk.
inline constexpr int64_t narrow_roots = 4;

// The answer to one query: the largest prime p <= r with (r / p - 1) * p >= l, that is,
// with two multiples in [l, r]; -1 when there is none. For l <= 0 it is the largest
// prime not above r. Defined for every 32-bit l and r.
int32_t largest_split_prime(int32_t l, int32_t r);
