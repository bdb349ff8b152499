// testlib's random generator `rnd` (class random_t, generator version 1): a 48-bit linear
// congruential generator seeded from the command line, with next, perm, distinct and
// partition drawing exactly testlib 0.9.41's numbers. O(1) per draw (rejection sampling),
// O(size) for the lists; division by a fixed n goes through a 64-bit reciprocal.
// Verified by testlib/tests/generator_test.cpp and the generator's golden outputs.
#ifndef TESTLIB_SUBSET_RANDOM_H
#define TESTLIB_SUBSET_RANDOM_H

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "failure.h"

namespace testlib_subset {

// Division by a fixed n through a 64-bit reciprocal: for x < 2^63 the estimated
// quotient is the true one or one less, so one correction makes it exact.
struct Divisor {
    uint64_t n = 0, reciprocal = 0;
    uint64_t limit = 0;  // the rejection bound of next(n): 9223372036854775807 / n * n

    Divisor() = default;
    explicit Divisor(uint64_t divisor)
        : n(divisor), reciprocal(UINT64_MAX / divisor), limit(INT64_MAX - remainder(INT64_MAX)) {}

    uint64_t remainder(uint64_t x) const {
        __extension__ typedef unsigned __int128 wide;
        const uint64_t q = static_cast<uint64_t>((static_cast<wide>(x) * reciprocal) >> 64);
        const uint64_t r = x - q * n;
        return r >= n ? r - n : r;
    }
};

}  // namespace testlib_subset

// testlib's random generator: a 48-bit linear congruential generator.
class random_t {
public:
    random_t() = default;

    // Seeds from every argument after the program name, byte by byte.
    void setSeed(int argc, char* argv[]) {
        uint64_t s = initial_seed;
        for (int i = 1; i < argc; ++i) {
            for (const char* c = argv[i]; *c != '\0'; ++c) {
                s = s * multiplier + static_cast<uint32_t>(static_cast<signed char>(*c)) + addend;
            }
            s += multiplier / addend;
        }
        seed_ = s & mask;
    }

    // Uniform in [0, n - 1].
    long long next(long long n) {
        if (n <= 0) testlib_subset::fail("random_t::next(long long n): n must be positive");
        const testlib_subset::Divisor& d = divisor(static_cast<uint64_t>(n));
        uint64_t bits;
        do {
            bits = static_cast<uint64_t>(nextBits(63));
        } while (bits >= d.limit);
        return static_cast<long long>(d.remainder(bits));
    }

    // Uniform in [0, n - 1].
    int next(int n) {
        if (n <= 0) testlib_subset::fail("random_t::next(int n): n must be positive");
        if ((n & -n) == n) return static_cast<int>((n * nextBits(31)) >> 31);
        const long long limit = INT_MAX / n * n;
        long long bits;
        do {
            bits = nextBits(31);
        } while (bits >= limit);
        return static_cast<int>(bits % n);
    }

    // Uniform in [from, to].
    int next(int from, int to) {
        return static_cast<int>(next(static_cast<long long>(to) - from + 1) + from);
    }

    // first, first + 1, ..., first + size - 1 in random order.
    std::vector<int> perm(int size, int first) {
        if (size < 0) testlib_subset::fail("random_t::perm: size must not be negative");
        std::vector<int> p(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i) p[static_cast<size_t>(i)] = static_cast<int>(int64_t{first} + i);
        for (int i = 1; i < size; ++i) std::swap(p[static_cast<size_t>(i)], p[static_cast<size_t>(next(i + 1))]);
        return p;
    }

    // `size` distinct values of [from, to], in order of drawing.
    std::vector<int> distinct(int size, int from, int to) {
        if (size == 0) return {};
        if (from > to) testlib_subset::fail("random_t::distinct expected from <= to");
        if (size < 0) testlib_subset::fail("random_t::distinct expected size >= 0");
        const uint64_t n = static_cast<uint64_t>(int64_t{to} - from + 1);
        if (static_cast<uint64_t>(size) > n) testlib_subset::fail("random_t::distinct expected size <= to - from + 1");
        double expected = 0.0;
        for (uint64_t i = 1; i <= static_cast<uint64_t>(size); ++i) expected += double(n) / double(n - i + 1);
        if (expected < double(n)) {
            std::set<int> seen;
            std::vector<int> result;
            while (seen.size() < static_cast<size_t>(size)) {
                const int x = next(from, to);
                if (seen.insert(x).second) result.push_back(x);
            }
            return result;
        }
        if (n > 1000000000) testlib_subset::fail("random_t::distinct here expected to - from + 1 <= 1000000000");
        std::vector<int> p = perm(static_cast<int>(n), from);
        p.resize(static_cast<size_t>(size));
        return p;
    }

    // `size` values, each at least min_part, adding up to sum, in random order.
    std::vector<int> partition(int size, int sum, int min_part = 1) {
        if (size < 0) testlib_subset::fail("random_t::partition: size < 0");
        if (size == 0 && sum != 0) testlib_subset::fail("random_t::partition: size == 0 && sum != 0");
        if (int64_t{min_part} * size > sum) testlib_subset::fail("random_t::partition: min_part * size > sum");
        if (size == 0) return {};
        const int64_t s = sum - int64_t{min_part} * size;
        // Drawn before the septums are allocated: where distinct fails, no memory is taken.
        const std::vector<int> d = distinct(size - 1, 1, static_cast<int>(s + size - 1));
        std::vector<int64_t> septums(static_cast<size_t>(size));
        for (size_t i = 0; i + 1 < septums.size(); ++i) septums[i + 1] = d[i];
        std::sort(septums.begin(), septums.end());
        std::vector<int> result(static_cast<size_t>(size));
        for (size_t i = 0; i + 1 < septums.size(); ++i) {
            result[i] = static_cast<int>(septums[i + 1] - septums[i] - 1 + min_part);
        }
        result.back() = static_cast<int>(s + size - 1 - septums.back() + min_part);
        return result;
    }

private:
    static constexpr uint64_t multiplier = 0x5DEECE66DULL;
    static constexpr uint64_t addend = 0xBULL;
    static constexpr uint64_t mask = (uint64_t{1} << 48) - 1;
    static constexpr uint64_t initial_seed = 3905348978240129619ULL;

    // The last two divisors stay ready: a generator alternates between a few ranges.
    const testlib_subset::Divisor& divisor(uint64_t n) {
        if (divisors_[0].n == n) return divisors_[0];
        if (divisors_[1].n != n) divisors_[1] = testlib_subset::Divisor(n);
        std::swap(divisors_[0], divisors_[1]);
        return divisors_[0];
    }

    long long nextBits(int bits) {
        if (bits <= 48) {
            seed_ = (seed_ * multiplier + addend) & mask;
            return static_cast<long long>(seed_ >> (48 - bits));
        }
        if (bits > 63) testlib_subset::fail("random_t::nextBits(int bits): n must be less than 64");
        const long long left = nextBits(31) << 32;
        const long long right = nextBits(32);
        return left ^ right;
    }

    uint64_t seed_ = initial_seed;
    testlib_subset::Divisor divisors_[2];
};

inline random_t rnd;

#endif
