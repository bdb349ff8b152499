// The prime table, Miller-Rabin and prev_prime against plain trial division and a plain
// sieve, on the numbers where a primality test goes wrong: squares of primes, Carmichael
// numbers, strong pseudoprimes, and the edges of the table and of the 32-bit range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "prime_split.h"
#include "trial_division.h"

namespace {

// Each segment sieved alone, from the last to the first, as queries may reach them.
TEST(PrimeTable, MatchesAPlainSieve) {
    std::vector<bool> composite(table_limit + 1);
    for (int64_t i = 2; i * i <= table_limit; ++i) {
        if (composite[i]) continue;
        for (int64_t j = i * i; j <= table_limit; j += i) composite[j] = true;
    }
    for (size_t s = segment_count; s-- > 0;) sieve_segment(s);
    for (int32_t x = 2; x <= table_limit; ++x) {
        ASSERT_EQ(is_prime(x), !composite[x]) << x;
    }
    for (size_t w = 0; w < table_words; ++w) {
        for (uint32_t b = 0; b < 64; ++b) {
            const uint64_t odd = 2 * (64 * uint64_t{w} + b) + 1;
            ASSERT_EQ((table_word(w) >> b) & 1, odd > 1 && odd <= uint64_t{table_limit} && !composite[odd]) << odd;
        }
    }
}

TEST(PrimeTable, MillerRabinAgreesWithTrialDivision) {
    std::vector<uint32_t> numbers;
    auto window = [&](uint64_t from, uint64_t to) {
        for (uint64_t n = from; n <= to; ++n) numbers.push_back(static_cast<uint32_t>(n));
    };
    window(0, 100'000);
    window(table_limit - 20'000, table_limit + 20'000);
    window(2'000'000'000 - 20'000, 2'000'000'000 + 20'000);
    window(2'147'483'647u - 20'000, 2'147'483'647u + 20'000);
    window(4'294'967'295u - 20'000, 4'294'967'295);
    for (uint64_t p = 2; p < 65'536; ++p) {
        if (by_trial_division(p)) numbers.push_back(static_cast<uint32_t>(p * p));
    }
    // Chernick's (6k+1)(12k+1)(18k+1) with three prime factors are Carmichael numbers.
    for (uint64_t k = 1; k < 100; ++k) {
        const uint64_t a = 6 * k + 1, b = 12 * k + 1, c = 18 * k + 1;
        if (a * b * c < (uint64_t{1} << 32) && by_trial_division(a) && by_trial_division(b) &&
            by_trial_division(c)) {
            numbers.push_back(static_cast<uint32_t>(a * b * c));
        }
    }
    // More Carmichael numbers, and strong pseudoprimes to bases 2; 2, 3; 2, 3, 5; 2, 3, 5, 7.
    for (uint32_t n : {561u, 1105u, 1729u, 2465u, 2821u, 6601u, 8911u, 10585u, 15841u, 29341u,
                       41041u, 46657u, 52633u, 62745u, 63973u, 75361u, 101101u, 10024561u,
                       10267951u, 2047u, 3277u, 4033u, 4681u, 8321u, 1373653u,
                       25326001u, 3215031751u}) {
        numbers.push_back(n);
    }
    std::mt19937 random(20261216);
    for (int i = 0; i < 20'000; ++i) numbers.push_back(static_cast<uint32_t>(random()));
    for (uint32_t n : numbers) {
        ASSERT_EQ(is_prime_u32(n), by_trial_division(n)) << n;
    }
}

TEST(PrimeTable, PrevPrimeIsTheLargestPrimeNotAbove) {
    struct Case {
        int32_t x, want;
    };
    const Case cases[] = {
        {2, 2},
        {3, 3},
        {4, 3},
        {128, 127},
        {130, 127},
        {9'999'991, 9'999'991},
        {table_limit, 9'999'991},
        {table_limit + 18, 9'999'991},
        {table_limit + 19, 10'000'019},
        // 19,328,653, in the batch tested after the first candidate, passes the strong tests
        // to bases 2 and 7: only base 61 shows it composite.
        {19'328'663, 19'328'651},
        {1'000'000'000, 999'999'937},
        {2'147'483'646, 2'147'483'629},
        {2'147'483'647, 2'147'483'647},
    };
    for (const Case& c : cases) EXPECT_EQ(prev_prime(c.x), c.want) << c.x;

    std::mt19937 random(5);
    for (int i = 0; i < 2'000; ++i) {
        const auto x = static_cast<int32_t>(2 + random() % 2'147'483'646u);
        int32_t want = x;
        while (!by_trial_division(static_cast<uint64_t>(want))) --want;
        ASSERT_EQ(prev_prime(x), want) << x;
    }
}

// Consecutive primes p < q more than 200 apart, from just above the table to near 2^31:
// a search down from q - 1 sieves several windows of candidates and tests their survivors
// in batches before it meets p.
constexpr std::pair<int32_t, int32_t> wide_gaps[] = {
    {20'831'323, 20'831'533}, {47'326'693, 47'326'913}, {1'071'162'193, 1'071'162'403},
    {1'453'168'141, 1'453'168'433}, {2'114'305'601, 2'114'305'891}, {2'145'295'703, 2'145'295'907},
};

TEST(PrimeTable, SearchesCrossWidePrimeGaps) {
    for (auto [p, q] : wide_gaps) {
        ASSERT_TRUE(by_trial_division(static_cast<uint64_t>(p)) && by_trial_division(static_cast<uint64_t>(q))) << p;
        EXPECT_EQ(prev_prime(q - 1), p) << q;
        EXPECT_EQ(prev_prime(q), q) << q;
        EXPECT_EQ(largest_prime_between(p + 1, q - 1), -1) << p;
        EXPECT_EQ(largest_prime_between(p, q - 1), p) << p;
        EXPECT_EQ(largest_prime_between(p + 1, q), q) << p;
        for (int32_t high = p + 1; high < q; high += 37) EXPECT_EQ(prev_prime(high), p) << high;
    }
}

// The walk's bounded search: every prime in the range, none, and ranges that start or end
// on a prime, in the table, across its edge, across the edges of its segments, and above it.
TEST(PrimeTable, LargestPrimeBetweenStaysInTheRange) {
    constexpr uint32_t segment_numbers = 128 * segment_words;
    for (uint32_t edge = segment_numbers; edge < table_limit; edge += segment_numbers) {
        for (uint32_t high : {edge - 1, edge, edge + 1, edge + 200}) {
            int32_t want = static_cast<int32_t>(high);
            while (!by_trial_division(static_cast<uint64_t>(want))) --want;
            ASSERT_EQ(prev_prime(static_cast<int32_t>(high)), want) << high;
            ASSERT_EQ(largest_prime_between(want + 1, static_cast<int32_t>(high)), -1) << high;
        }
    }
    std::mt19937 random(17);
    for (int i = 0; i < 3'000; ++i) {
        const uint32_t centre = i % 3 == 0 ? 2 + random() % 1'000 : i % 3 == 1 ? table_limit - 500 + random() % 1'000
                                                                                : 2'147'483'647u - random() % 100'000;
        const uint32_t width = random() % 300;
        const auto high = static_cast<int32_t>(centre);
        const auto low = static_cast<int32_t>(std::max<int64_t>(2, int64_t{high} - width));
        int32_t want = high;
        while (want >= low && !by_trial_division(static_cast<uint64_t>(want))) --want;
        if (want < low) want = -1;
        ASSERT_EQ(largest_prime_between(low, high), want) << "low = " << low << ", high = " << high;
        ASSERT_EQ(largest_prime_between(high, high - 1), -1) << "empty range starting at " << high;
    }
}

}  // namespace
