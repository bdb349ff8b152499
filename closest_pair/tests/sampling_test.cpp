// The randomized solvers: when they search and when they sample, which pair they keep, and
// that their draws follow the seeded engine (i before j, one output even for one point);
// each is compared with a plain replay of its draws.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <utility>

#include "bichrome.h"
#include "random_draws.h"

namespace {

// `n` copies of one point, indexed by position: every pair ties, so the pair returned
// shows which positions were chosen.
PointSet same_point(size_t n, int64_t x, int64_t y) {
    PointSet s(n);
    for (size_t k = 0; k < n; ++k) s[k] = {x, y, static_cast<int64_t>(k)};
    return s;
}

PointSet set_of(std::initializer_list<std::pair<int64_t, int64_t>> coords) {
    PointSet s;
    for (auto [x, y] : coords) s.push_back({x, y, static_cast<int64_t>(s.size())});
    return s;
}

PointSet random_set(std::mt19937_64& engine, size_t n) {
    PointSet s(n);
    for (size_t k = 0; k < n; ++k) {
        s[k] = {draw(engine, int64_t{-1'000'000'000}, int64_t{1'000'000'000}),
                draw(engine, int64_t{-1'000'000'000}, int64_t{1'000'000'000}), static_cast<int64_t>(k)};
    }
    return s;
}

// The first positions a fresh solver engine gives for sets of n and m points.
std::pair<int64_t, int64_t> first_draws(int64_t n, int64_t m) {
    std::mt19937 engine(12345);
    const int64_t i = draw(engine, int64_t{0}, n - 1);
    return {i, draw(engine, int64_t{0}, m - 1)};
}

TEST(SolveRandom, SearchesBelowTenMillionPairsAndSamplesFromThere) {
    struct Case {
        const char* name;
        size_t n, m;
        bool samples;
    };
    const Case cases[] = {
        {"9,999,999 pairs", 2151, 4649, false},
        {"10,000,000 pairs", 2000, 5000, true},
        {"2^32 pairs, a product that wraps in 32 bits", 65536, 65536, true},
    };
    for (const Case& c : cases) {
        const auto [i, j] = c.samples ? first_draws(static_cast<int64_t>(c.n), static_cast<int64_t>(c.m))
                                      : std::pair<int64_t, int64_t>{0, 0};
        ASSERT_TRUE(!c.samples || i != 0 || j != 0) << c.name << ": the first draws would not tell sampling from search";
        const PointPair got = solve_random(same_point(c.n, 4, 4), same_point(c.m, 1, 0));
        EXPECT_EQ(got, (PointPair{{4, 4, i}, {1, 0, j}})) << c.name;
    }
}

TEST(SolveRandom, BelowTheThresholdIsTheExhaustiveAnswer) {
    std::mt19937_64 engine(1);
    const PointSet first = random_set(engine, 300);
    const PointSet second = random_set(engine, 700);
    EXPECT_EQ(solve_random(first, second), solve_slow(first, second));
}

// The closest of 10^7 sampled pairs, the earliest drawn among equals, against a plain
// replay of the draws.
TEST(SolveRandom, KeepsTheClosestSampledPair) {
    std::mt19937_64 setup(5);
    const PointSet first = random_set(setup, 5000);
    const PointSet second = random_set(setup, 8000);
    std::mt19937 engine(12345);
    PointPair want{};
    int64_t want_distance = 0;
    for (int t = 0; t < 10'000'000; ++t) {
        const Point& a = first[static_cast<size_t>(draw(engine, int64_t{0}, int64_t{4999}))];
        const Point& b = second[static_cast<size_t>(draw(engine, int64_t{0}, int64_t{7999}))];
        if (t == 0 || dist2(a, b) < want_distance) {
            want = {a, b};
            want_distance = dist2(a, b);
        }
    }
    const PointPair got = solve_random(first, second);
    EXPECT_EQ(got, want);
    const PointPair exact = solve_slow(first, second);
    EXPECT_GT(dist2(got.first, got.second), dist2(exact.first, exact.second))
        << "4·10^7 pairs: the sample should miss the closest one";
    EXPECT_EQ(solve_random(first, second), got) << "a second run";
}

TEST(SolveRandom2, OnePointEachReturnsThatPair) {
    EXPECT_EQ(solve_random_2(set_of({{7, -2}}), set_of({{1, 1}})), (PointPair{{7, -2, 0}, {1, 1, 0}}));
}

// No restart improves when every pair is equally close, so the answer is the first
// starting pair: the first two draws of a fresh engine (a one-point set still takes an
// output).
TEST(SolveRandom2, WithoutImprovementReturnsTheFirstStartingPair) {
    const auto [i0, j0] = first_draws(1, 50);
    ASSERT_EQ(i0, 0);
    EXPECT_EQ(solve_random_2(same_point(1, 3, 3), same_point(50, 3, 3)), (PointPair{{3, 3, 0}, {3, 3, j0}}));
    const auto [i1, j1] = first_draws(40, 30);
    EXPECT_EQ(solve_random_2(same_point(40, 0, 0), same_point(30, 0, 1)), (PointPair{{0, 0, i1}, {0, 1, j1}}));
}

TEST(SolveRandom2, DescendsToMutualNearestPairs) {
    struct Case {
        const char* name;
        PointSet first, second;
        PointPair want;
    };
    const Case cases[] = {
        // A start at first point 0 and second point 1 descends to the closest pair; a start at
        // first point 1 reaches (10, 0) and (10, 3) at best.
        {"two clusters", set_of({{0, 0}, {10, 0}}), set_of({{0, 1}, {10, 3}}), {{0, 0, 0}, {0, 1, 0}}},
        // Second points 0 and 1 are equally near the first point; the scan keeps position 0.
        {"tie keeps the lowest position", set_of({{0, 0}}), set_of({{0, 2}, {2, 0}, {5, 5}}),
         {{0, 0, 0}, {0, 2, 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(solve_random_2(c.first, c.second), c.want) << c.name;
    }
}

// solve_random_2 written out plainly: its own engine and draws, its own nearest-point
// scans, every distance computed afresh. Returns the pair and whether a descent step
// reached it (false: the closest starting pair, when no restart improved).
std::pair<PointPair, bool> plain_random_2(const PointSet& first, const PointSet& second) {
    const auto d = [](const PointPair& p) { return dist2(p.first, p.second); };
    std::mt19937 engine(12345);
    std::optional<PointPair> best, best_start;
    for (int restart = 0; restart < 1000; ++restart) {
        size_t i = static_cast<size_t>(draw(engine, int64_t{0}, static_cast<int64_t>(first.size()) - 1));
        size_t j = static_cast<size_t>(draw(engine, int64_t{0}, static_cast<int64_t>(second.size()) - 1));
        const PointPair start{first[i], second[j]};
        if (!best_start || d(start) < d(*best_start)) best_start = start;
        while (true) {
            size_t j_near = 0;
            for (size_t k = 1; k < second.size(); ++k) {
                if (dist2(first[i], second[k]) < dist2(first[i], second[j_near])) j_near = k;
            }
            size_t i_near = 0;
            for (size_t k = 1; k < first.size(); ++k) {
                if (dist2(first[k], second[j_near]) < dist2(first[i_near], second[j_near])) i_near = k;
            }
            if (!(dist2(first[i_near], second[j_near]) < dist2(first[i], second[j]))) break;
            i = i_near;
            j = j_near;
            const PointPair reached{first[i], second[j]};
            if (!best || d(reached) < d(*best)) best = reached;
        }
    }
    return best ? std::pair{*best, true} : std::pair{*best_start, false};
}

// Seeded instances of 1 to 40 points per set, from one spot (no restart improves) and a
// small square (most pairs tie, and so do nearest points) to a wide one; both outcomes of
// the plain descent must occur.
TEST(SolveRandom2, AgreesWithAPlainReplayOnSeededInstances) {
    int descended = 0, fell_back = 0;
    for (uint64_t seed = 0; seed < 300; ++seed) {
        std::mt19937_64 setup(seed);
        const int64_t sides[] = {0, 1, 16, 256, 4096, 65536};
        const int64_t side = sides[seed % 6];
        const auto make = [&](size_t n) {
            PointSet s(n);
            for (size_t k = 0; k < n; ++k) {
                s[k] = {draw(setup, int64_t{0}, side), draw(setup, int64_t{0}, side), static_cast<int64_t>(k)};
            }
            return s;
        };
        const PointSet first = make(static_cast<size_t>(draw(setup, int64_t{1}, int64_t{40})));
        const PointSet second = make(static_cast<size_t>(draw(setup, int64_t{1}, int64_t{40})));
        const auto [want, by_descent] = plain_random_2(first, second);
        ASSERT_EQ(solve_random_2(first, second), want)
            << "seed " << seed << ", " << first.size() << " + " << second.size() << " points in [0, " << side << "]²";
        ++(by_descent ? descended : fell_back);
    }
    EXPECT_GT(descended, 0);
    EXPECT_GT(fell_back, 0);
}

TEST(SolveRandom2, SameInputSamePair) {
    std::mt19937_64 setup(3);
    const PointSet first = random_set(setup, 500);
    const PointSet second = random_set(setup, 800);
    const PointPair once = solve_random_2(first, second);
    EXPECT_EQ(solve_random_2(first, second), once);
    EXPECT_EQ(once.first, first[static_cast<size_t>(once.first.index)]);
    EXPECT_EQ(once.second, second[static_cast<size_t>(once.second.index)]);
}

}  // namespace
