// Prime-split queries: for a range [l, r], the largest prime that divides two different
// numbers of the range (0 counting as a multiple of every prime), or -1.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

// The prime table covers 0 .. table_limit.
inline constexpr int32_t table_limit = 10'000'000;

// The prime table, odd numbers only: bit k of word k / 64 stands for 2k + 1 and is 1
// while that number has not been crossed out (even numbers other than 2 count as crossed
// out). Every bit is 1 at start-up; cross_out_composites() leaves the primes (and 1).
extern std::vector<uint64_t> sieve_prime;

// Crosses out every composite up to table_limit. Run once, before the first query.
void cross_out_composites();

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

// The answer to one query: the largest prime p <= r with (r / p - 1) * p >= l, that is,
// with two multiples in [l, r]; -1 when there is none. For l <= 0 it is the largest
// prime not above r. Defined for every 32-bit l and r; needs the crossed-out table.
int32_t largest_split_prime(int32_t l, int32_t r);

// The whole program on the given streams: reads T and T queries (l, then r), crosses out
// the table after T, writes one answer per line. On a bad number it writes the answers
// before it, then one line "primesplit: ..." to `err`, and returns 1; so it does when
// `out` fails. Otherwise 0.
int answer_queries(std::istream& in, std::ostream& out, std::ostream& err);
