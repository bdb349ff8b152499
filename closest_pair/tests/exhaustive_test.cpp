// The exhaustive baselines: which pair they return, indices included.
#include <gtest/gtest.h>

#include "bichrome.h"

namespace {

// The index of each point is its place in the list, so expected pairs name points by their
// position within their own set.
PointSet set_of(std::initializer_list<std::pair<int64_t, int64_t>> coords) {
    PointSet s;
    for (auto [x, y] : coords) s.push_back({x, y, static_cast<int64_t>(s.size())});
    return s;
}

struct Case {
    const char* name;
    PointSet first, second;
    // slow is the pair expected from solve_slow and manhattan the pair from solve_slow_manhattan.
    PointPair slow, manhattan;
};

TEST(Exhaustive, ReturnsTheFirstClosestPair) {
    // Against (0, 0), the point (3, 3) is at squared distance 18 and Manhattan distance 6, while
    // (0, 5) is at 25 and 5. So the two solvers pick different points. In the Manhattan tie, (2,
    // 0) and (1, 1) are both at 2, and the earlier one wins.
    const Case cases[] = {
        {"one point each", set_of({{1, 2}}), set_of({{4, 6}}), {{1, 2, 0}, {4, 6, 0}}, {{1, 2, 0}, {4, 6, 0}}},
        {"first of two at distance 1", set_of({{0, 0}, {1, 0}}), set_of({{1, 1}, {2, 0}}),
         {{1, 0, 1}, {1, 1, 0}}, {{1, 0, 1}, {1, 1, 0}}},
        {"tie keeps the earlier second point", set_of({{0, 0}}), set_of({{1, 0}, {0, 1}}),
         {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}},
        {"manhattan against euclidean", set_of({{0, 0}}), set_of({{3, 3}, {0, 5}}),
         {{0, 0, 0}, {3, 3, 0}}, {{0, 0, 0}, {0, 5, 1}}},
        {"manhattan tie", set_of({{0, 0}}), set_of({{2, 0}, {1, 1}}),
         {{0, 0, 0}, {1, 1, 1}}, {{0, 0, 0}, {2, 0, 0}}},
        {"duplicate point", set_of({{5, 5}, {1, 1}, {1, 1}}), set_of({{9, 9}, {1, 1}}),
         {{1, 1, 1}, {1, 1, 1}}, {{1, 1, 1}, {1, 1, 1}}},
        {"negative coordinates", set_of({{-3, -4}}), set_of({{0, 0}}),
         {{-3, -4, 0}, {0, 0, 0}}, {{-3, -4, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(solve_slow(c.first, c.second), c.slow) << c.name;
        // With a duplicate point, both solvers return the first-set copy at index 1, not the equal
        // one at index 2.
        EXPECT_EQ(solve_slow_manhattan(c.first, c.second), c.manhattan) << c.name;
    }
}

TEST(Distances, MeasureAndWrapWithoutOverflow) {
    EXPECT_EQ(dist2({-3, -4, 0}, {0, 0, 0}), 25);
    EXPECT_EQ(manhattan({-3, -4, 0}, {0, 0, 0}), 7);
    // Each difference is 2·10^9, so the sum is 2 · 4·10^18 = 8·10^18, which is still below
    // INT64_MAX.
    EXPECT_EQ(dist2({1'000'000'000, -1'000'000'000, 0}, {-1'000'000'000, 1'000'000'000, 0}),
              8'000'000'000'000'000'000);
    // Far outside the tool's range the differences wrap modulo 2^64 (here to 1 and -1).
    EXPECT_EQ(dist2({INT64_MIN, INT64_MAX, 0}, {INT64_MAX, INT64_MIN, 0}), 2);
    EXPECT_EQ(manhattan({INT64_MIN, INT64_MAX, 0}, {INT64_MAX, INT64_MIN, 0}), 2);
}

TEST(PointText, BracesCommaAndSemicolon) {
    std::ostringstream out;
    // A point prints as x and y, then its index after a semicolon.
    out << Point{7, -2, 2};
    EXPECT_EQ(out.str(), "{7, -2; 2}");
}

}  // namespace
