// Prime-split answers: the worked cases, every range with 0 <= l <= r <= 300 through the
// program's own reading and writing, narrow ranges up to 2^31 - 1 against a brute force
// that counts multiples of primes found by trial division, and wide ranges and l <= 0
// against the method as first written.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "answer_writer.h"
#include "prime_split.h"
#include "query_reader.h"
#include "split_prime_search.h"
#include "trial_division.h"

namespace {

// The method as first written: the quotient walk with a prime search at every step, then
// every j <= sqrt(r), primality by trial division. Fast enough where the walk ends early:
// wide ranges and l <= 0.
int64_t plain_method(int64_t l, int64_t r) {
    int64_t answer = -1;
    for (int64_t i = 1; r > 0 && i * i <= r; ++i) {
        const int64_t q = r / i;
        if (q <= 1) continue;
        int64_t p = q;
        while (!by_trial_division(static_cast<uint64_t>(p))) --p;
        if ((i - 1) * p >= l) {
            answer = p;
            break;
        }
    }
    for (int64_t j = 2; j * j <= r; ++j) {
        if (by_trial_division(static_cast<uint64_t>(j)) && (r / j - 1) * j >= l) answer = std::max(answer, j);
    }
    return answer;
}

TEST(SplitQuery, WorkedCases) {
    struct Case {
        const char* name;
        int32_t l, r, want;
    };
    const Case cases[] = {
        {"2 and 4", 1, 4, 2},
        {"no prime has two multiples in [1, 3]", 1, 3, -1},
        {"5 and 10", 5, 10, 5},
        {"3 has 9 and 12, larger primes one multiple", 8, 14, 3},
        {"a range of one number", 10, 10, -1},
        {"l above r", 11, 10, -1},
        {"l above r, both large", 2'000'000'000, 1'999'999'999, -1},
        {"0 is a multiple: largest prime not above r", 0, 10, 7},
        {"negative l", -5, 2, 2},
        {"r = 1", -10, 1, -1},
        {"r = 0", -10, 0, -1},
        {"negative r", -10, -3, -1},
        {"0 and 2", 0, 2, 2},
        {"prime above the table", 1'000'000'000, 2'000'000'000, 666'666'653},
        {"half of 2e9", 1, 2'000'000'000, 999'999'937},
        {"one number, 46340^2 - 1 (46341^2 is past 2^31 - 1)", 2'147'395'599, 2'147'395'599, -1},
        {"r = 2^31 - 1, a prime", 0, INT_MAX, INT_MAX},
        {"whole 32-bit range", INT_MIN, INT_MAX, INT_MAX},
        {"both ends at the minimum", INT_MIN, INT_MIN, -1},
        {"one below the top, r = 2^31 - 1", INT_MAX - 1, INT_MAX, -1},
        {"half of 2^31 - 1", 1, INT_MAX, 1'073'741'789},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(largest_split_prime(c.l, c.r), c.want) << c.name << ": l = " << c.l << ", r = " << c.r;
    }
}

TEST(SplitQuery, EverySmallRangeInOneRun) {
    std::ostringstream input, want;
    int count = 0;
    for (int r = 0; r <= 300; ++r) {
        for (int l = 0; l <= r; ++l) {
            input << l << ' ' << r << '\n';
            want << split_prime_by_search(l, r) << '\n';
            ++count;
        }
    }
    std::istringstream in(std::to_string(count) + "\n" + input.str());
    std::ostringstream out;
    QueryReader reader(in);
    ASSERT_TRUE(reader.read_count());
    {
        AnswerWriter answers(out);
        Query read;
        while (reader.next(read)) answers.put(largest_split_prime(read.l, read.r));
        EXPECT_TRUE(answers.flush());
    }
    EXPECT_EQ(reader.error(), std::nullopt);
    std::istringstream got_lines(out.str()), want_lines(want.str()), queries(input.str());
    std::string got_line, want_line, query;
    while (std::getline(want_lines, want_line)) {
        std::getline(queries, query);
        ASSERT_TRUE(std::getline(got_lines, got_line)) << "no answer for l r = " << query;
        ASSERT_EQ(got_line, want_line) << "l r = " << query;
    }
    EXPECT_FALSE(std::getline(got_lines, got_line)) << "extra output: " << got_line;
}

TEST(SplitQuery, NarrowRangesUpToTheTopOfTheRange) {
    std::vector<std::pair<int64_t, int64_t>> ranges;
    for (int64_t r : {int64_t{INT_MAX}, int64_t{INT_MAX} - 1, int64_t{2'147'395'599}, int64_t{2'147'395'600},
                      int64_t{2'000'000'000}, int64_t{table_limit} + 1, int64_t{46'337} * 46'337}) {
        for (int64_t width : {0, 1, 2, 3, 10, 97, 1'000, 5'000}) ranges.emplace_back(r - width, r);
    }
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        const int64_t r = table_limit + random() % (INT_MAX - table_limit + 1u);
        ranges.emplace_back(r - random() % 3'000, r);
    }
    for (auto [l, r] : ranges) {
        ASSERT_EQ(largest_split_prime(static_cast<int32_t>(l), static_cast<int32_t>(r)), split_prime_by_search(l, r))
            << "l = " << l << ", r = " << r;
    }
}

// Wide ranges take the walk and a scan that stops at the walk's prime; l one above the
// largest prime not above r / 2 makes the walk's second step fail.
TEST(SplitQuery, WideRangesMatchThePlainMethod) {
    std::vector<std::pair<int64_t, int64_t>> ranges;
    std::mt19937 random(13);
    for (int i = 0; i < 150; ++i) {
        const int64_t a = 1 + random() % INT_MAX, b = 1 + random() % INT_MAX;
        ranges.emplace_back(std::min(a, b), std::max(a, b));
    }
    for (int i = 0; i < 100; ++i) {
        const int64_t r = INT_MAX - random() % 1'000'000;
        int64_t p = r / 2;
        while (!by_trial_division(static_cast<uint64_t>(p))) --p;
        ranges.emplace_back(p + 1, r);
        ranges.emplace_back(p, r);
        ranges.emplace_back(r - r / (2 + random() % 50), r);
    }
    for (int i = 0; i < 100; ++i) {
        const int64_t r = 1 + random() % INT_MAX;
        ranges.emplace_back(-static_cast<int64_t>(random() % 1'000'000), r);
    }
    for (auto [l, r] : ranges) {
        ASSERT_EQ(largest_split_prime(static_cast<int32_t>(l), static_cast<int32_t>(r)), plain_method(l, r))
            << "l = " << l << ", r = " << r;
    }
}

// Where the narrow search hands over to the walk (r - l around twice the square root of
// r), and widths above it, where the walk starts late and takes many short searches.
TEST(SplitQuery, RangesAtAndAboveTheNarrowLimit) {
    std::mt19937 random(19);
    for (int64_t width : {100'000, 300'000, 1'000'000}) {
        for (int i = 0; i < 10; ++i) {
            const int64_t r = INT_MAX - random() % 1'000'000;
            ASSERT_EQ(largest_split_prime(static_cast<int32_t>(r - width), static_cast<int32_t>(r)),
                      split_prime_by_search(r - width, r))
                << "l = " << r - width << ", r = " << r;
        }
    }
    for (int64_t r : {int64_t{301}, int64_t{10'007}, int64_t{table_limit}, int64_t{1'000'000'007}, int64_t{INT_MAX}}) {
        int64_t root = 0;
        while ((root + 1) * (root + 1) <= r) ++root;
        for (int64_t roots : {int64_t{2}, narrow_roots, 2 * narrow_roots}) {
            for (int64_t width = roots * root - 3; width <= roots * root + 3; ++width) {
                ASSERT_EQ(largest_split_prime(static_cast<int32_t>(r - width), static_cast<int32_t>(r)),
                          split_prime_by_search(r - width, r))
                    << "l = " << r - width << ", r = " << r;
            }
        }
    }
    // Just past the narrow limit and across it, near 2^31, where the walk's steps find no
    // prime for a long way.
    for (int i = 0; i < 40; ++i) {
        const int64_t r = INT_MAX - random() % 1'000'000;
        int64_t root = 0;
        while ((root + 1) * (root + 1) <= r) ++root;
        const int64_t width = (i % 2 == 0 ? 2 : narrow_roots) * root + static_cast<int64_t>(random() % 2'000) - 1'000;
        ASSERT_EQ(largest_split_prime(static_cast<int32_t>(r - width), static_cast<int32_t>(r)), split_prime_by_search(r - width, r))
            << "l = " << r - width << ", r = " << r;
    }
}

// Searches that must cross a wide prime gap above the table: r at its end with l <= 0, and
// l just above its lower prime p with r = 2 (q - 1), so that the walk's second step
// searches the whole gap.
TEST(SplitQuery, QueriesAcrossWidePrimeGaps) {
    const std::pair<int64_t, int64_t> gaps[] = {
        {20'831'323, 20'831'533}, {1'071'162'193, 1'071'162'403}, {1'453'168'141, 1'453'168'433},
        {2'114'305'601, 2'114'305'891}, {2'145'295'703, 2'145'295'907},
    };
    for (auto [p, q] : gaps) {
        EXPECT_EQ(largest_split_prime(0, static_cast<int32_t>(q - 1)), p) << q;
        EXPECT_EQ(largest_split_prime(-7, static_cast<int32_t>(q - 1)), p) << q;
        if (2 * (q - 1) <= INT_MAX) {
            const auto l = static_cast<int32_t>(p + 1), r = static_cast<int32_t>(2 * (q - 1));
            EXPECT_EQ(largest_split_prime(l, r), plain_method(l, r)) << "l = " << l << ", r = " << r;
        }
    }
}

TEST(SplitQuery, FromZeroItIsTheLargestPrimeNotAboveR) {
    std::mt19937 random(11);
    for (int i = 0; i < 100; ++i) {
        const auto r = static_cast<int32_t>(2 + random() % (INT_MAX - 1u));
        ASSERT_EQ(largest_split_prime(0, r), split_prime_by_search(0, r)) << "r = " << r;
        ASSERT_EQ(largest_split_prime(-static_cast<int32_t>(random() % 1000), r), split_prime_by_search(0, r)) << "r = " << r;
    }
}

}  // namespace
