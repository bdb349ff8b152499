// The solver against named edge cases and an exhaustive search over every group, and the
// test reader's yield.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "horde_brute_force.h"
#include "horde.h"
#include "multiset_sweep.h"
#include "fight_reader.h"

namespace {

struct Hero {
    int hp, dmg;
};

struct Case {
    const char* name;
    int H;
    std::vector<Hero> heroes;
    int answer;
};

int solve_heroes(int H, const std::vector<Hero>& heroes) {
    std::vector<int> hp, dmg;
    for (const Hero& h : heroes) {
        hp.push_back(h.hp);
        dmg.push_back(h.dmg);
    }
    return solve(H, static_cast<int>(heroes.size()), hp, dmg);
}

TEST(Solve, EdgeCases) {
    const Case cases[] = {
        {"no heroes", 5, {}, -1},
        {"one hero, product equals H", 12, {{3, 4}}, 1},
        {"one hero, product one short of H", 13, {{3, 4}}, -1},
        {"the weak hero with the big hit alone", 10, {{5, 1}, {2, 10}}, 1},
        {"two strong heroes beat one weak hitter", 12, {{6, 1}, {6, 1}, {1, 11}}, 2},
        {"equal hp is one group: need 2 after all three enter", 6, {{3, 1}, {3, 1}, {3, 1}}, 2},
        {"a later group shrinks the answer", 20, {{10, 1}, {10, 1}, {1, 25}}, 1},
        {"everyone together", 30, {{10, 1}, {10, 1}, {10, 1}}, 3},
        {"not even everyone together", 31, {{10, 1}, {10, 1}, {10, 1}}, -1},
        {"equal damage values enter one after another", 9, {{3, 2}, {3, 2}, {2, 2}, {3, 1}}, 2},
        {"largest values at the limits", 2147483647, {{1, 2147483647}}, 1},
        {"one short at the limits", 2147483646, {{1, 2147483645}}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(solve_heroes(c.H, c.heroes), c.answer) << c.name;
    }
}

TEST(Solve, ReadsOnlyTheFirstNValues) {
    const std::vector<int> hp{5, 100}, dmg{2, 100};
    EXPECT_EQ(solve(10, 1, hp, dmg), 1);
    EXPECT_EQ(solve(11, 1, hp, dmg), -1);
}

std::string describe(int H, const std::vector<int>& hp, const std::vector<int>& dmg) {
    std::ostringstream s;
    s << "H = " << H << ", hp =";
    for (int v : hp) s << ' ' << v;
    s << ", dmg =";
    for (int v : dmg) s << ' ' << v;
    return s.str();
}

// Small value ranges make equal hp and equal dmg values frequent.
TEST(Solve, MatchesEveryGroupSearchOnRandomTests) {
    std::mt19937 engine(20261216);
    for (int round = 0; round < 600; ++round) {
        const int n = static_cast<int>(engine() % 11);
        const int max_value = round % 2 == 0 ? 4 : 30;
        std::vector<int> hp(static_cast<size_t>(n)), dmg(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            hp[static_cast<size_t>(i)] = 1 + static_cast<int>(engine() % static_cast<unsigned>(max_value));
            dmg[static_cast<size_t>(i)] = 1 + static_cast<int>(engine() % static_cast<unsigned>(max_value));
        }
        const int H = 1 + static_cast<int>(engine() % static_cast<unsigned>(max_value * max_value * 4));
        ASSERT_EQ(solve(H, n, hp, dmg), brute_force_answer(H, hp, dmg)) << describe(H, hp, dmg);
    }
}

std::vector<int> random_values(std::mt19937& engine, int n, int range) {
    std::vector<int> values(static_cast<size_t>(n));
    for (int& v : values) v = 1 + static_cast<int>(engine() % static_cast<unsigned>(range));
    return values;
}

// Value ranges from crowded (many equal values, long groups) to spread out; sizes that
// give the bit tree one, two and three levels; H from "one hero suffices" to "nobody can".
TEST(Solve, MatchesTheMultisetSweepOnLargeRandomTests) {
    std::mt19937 engine(5489);
    for (int n : {1, 63, 64, 65, 4095, 4097, 30000}) {
        for (int range : {1, 3, 1000, 1000000}) {
            const std::vector<int> hp = random_values(engine, n, range);
            const std::vector<int> dmg = random_values(engine, n, std::min(range, 1000));
            for (int64_t H = 1; H + range - 1 <= INT32_MAX; H = H * 7 + 3) {
                ASSERT_EQ(solve(static_cast<int>(H), n, hp, dmg), solve_with_multiset(static_cast<int>(H), n, hp, dmg))
                    << "n = " << n << ", hp in [1, " << range << "], H = " << H;
            }
        }
    }
}

// Many tiny tests, the shape of a file of 200,000 tests of one or two heroes, and sizes on
// both sides of the insertion sort's limit (16 keys), the one-word pool's (64 heroes) and
// where the radix sort's digits widen (128, 256, 1024 keys); values from crowded to the
// 32-bit limits, H from "one hero suffices" to "nobody can".
TEST(Solve, MatchesTheMultisetSweepOnManyTinyTests) {
    std::mt19937 engine(20261217);
    std::vector<int> sizes;
    for (int n = 1; n <= 70; ++n) sizes.push_back(n);
    for (int first : {126, 252, 1020}) {
        for (int n = first; n <= first + 8; ++n) sizes.push_back(n);
    }
    for (int round = 0; round < 30; ++round) {
        for (int n : sizes) {
            const unsigned cap = n <= 70 ? 1u << 30 : 1u << 20;  // keeps the dmg total in 32 bits
            const int range = static_cast<int>(round % 3 == 0 ? 3 : round % 3 == 1 ? 1000 : cap);
            const std::vector<int> hp = random_values(engine, n, range);
            const std::vector<int> dmg = random_values(engine, n, std::min(range, static_cast<int>(cap / 64)));
            const int64_t most = std::min<int64_t>(int64_t{range} * range, INT32_MAX) * n;
            const auto H = static_cast<int>(1 + engine() % static_cast<uint64_t>(std::min<int64_t>(most, INT32_MAX - range)));
            ASSERT_EQ(solve(H, n, hp, dmg), solve_with_multiset(H, n, hp, dmg)) << describe(H, hp, dmg);
        }
    }
}

// hp and dmg together wider than 32 bits take the sorts' 64-bit keys.
TEST(Solve, MatchesTheMultisetSweepWithWideValues) {
    std::mt19937 engine(7);
    const int n = 30000;
    const std::vector<int> hp = random_values(engine, n, 1 << 30);
    const std::vector<int> dmg = random_values(engine, n, 70000);
    for (int H : {1, 1000, 1000000, 100000000, 1000000000}) {
        EXPECT_EQ(solve(H, n, hp, dmg), solve_with_multiset(H, n, hp, dmg)) << "H = " << H;
    }
}

// Four levels of the bit tree.
TEST(Solve, MatchesTheMultisetSweepOnAVeryLargeTest) {
    std::mt19937 engine(1);
    const int n = 300000;
    const std::vector<int> hp = random_values(engine, n, 1000000);
    const std::vector<int> dmg = random_values(engine, n, 1000);
    for (int H : {1, 1000000000, 2000000000}) {
        const std::vector<int> crowded = random_values(engine, n, 5);
        EXPECT_EQ(solve(H, n, hp, dmg), solve_with_multiset(H, n, hp, dmg)) << "H = " << H;
        EXPECT_EQ(solve(H / 1000 + 1, n, crowded, dmg), solve_with_multiset(H / 1000 + 1, n, crowded, dmg)) << "H = " << H;
    }
}

// One solver for a run of tests, as the program keeps it: its room, left over from larger
// tests, must not leak into smaller ones. Every way of ordering the heroes (hp and dmg
// packed in 32 bits or not) and of ranking the damages (by counting when they stay below
// n, packed with the position in 32 bits, or apart from it) comes up, in turn, with keys
// spread over many bits, and values that call for groups of many heroes, so that a hero
// out of place would show.
TEST(Solve, OneSolverAcrossTestsOfEveryShape) {
    std::mt19937 engine(11);
    const auto uniform = [&](int n, int most) { return random_values(engine, n, most); };
    const auto log_uniform = [&](int n, int bits) {  // from 1 up to 2^bits, most of them small
        std::vector<int> v(static_cast<size_t>(n));
        for (int& x : v) x = 1 + static_cast<int>(engine() % (1u << (1 + engine() % static_cast<unsigned>(bits))));
        return v;
    };
    const auto widened = [&](std::vector<int> v, int value) {  // one value made large
        v[engine() % v.size()] = value;
        return v;
    };
    struct Test {
        const char* name;
        std::vector<int> hp, dmg;
    };
    HordeSolver solver;
    for (int round = 0; round < 3; ++round) {
        const Test tests[] = {
            {"packed hp, counted dmg", uniform(20000, 1000), uniform(20000, 1000)},
            {"wide hp spread over 20 bits, counted dmg", uniform(3000, 1 << 20), widened(uniform(3000, 1), 1 << 13)},
            {"wide hp, packed dmg", widened(uniform(5000, 1000), 1 << 30), uniform(5000, 100000)},
            {"wide hp, wide dmg spread over 25 bits", uniform(300, 1000), widened(log_uniform(300, 25), 1 << 26)},
            {"packed hp, wide dmg", uniform(30000, 7), widened(uniform(30000, 500), 1 << 29)},
            {"packed hp, packed dmg", uniform(65, 1000), log_uniform(65, 20)},
            {"wide hp, counted dmg, small", widened(uniform(100, 1000), 1 << 30), uniform(100, 50)},
        };
        for (const Test& t : tests) {
            const int n = static_cast<int>(t.hp.size());
            const int hp_max = *std::max_element(t.hp.begin(), t.hp.end());
            for (int64_t H = 1; H + hp_max - 1 <= INT32_MAX; H = H * 3 + 7) {
                const int expected = solve_with_multiset(static_cast<int>(H), n, t.hp, t.dmg);
                std::vector<int> hp = t.hp, dmg = t.dmg;  // the solver may reorder them
                ASSERT_EQ(solver.solve(static_cast<int>(H), n, hp.data(), dmg.data()), expected)
                    << t.name << ", round " << round << ", H = " << H;
            }
        }
    }
}

TEST(FightReader, YieldsTheFightsInOrderReusingItsArrays) {
    std::istringstream in("2\n10 2\n5 2\n1 10\n13 1 3 4\n");
    FightReader fights(in);
    Fight fight;
    ASSERT_TRUE(fights.read_count());
    ASSERT_TRUE(fights.next(fight));
    EXPECT_EQ(fight.H, 10);
    EXPECT_EQ(fight.n, 2);
    EXPECT_EQ(std::vector<int>(fight.hp.begin(), fight.hp.end()), (std::vector<int>{5, 2}));
    EXPECT_EQ(std::vector<int>(fight.dmg.begin(), fight.dmg.end()), (std::vector<int>{1, 10}));
    ASSERT_TRUE(fights.next(fight));
    EXPECT_EQ(fight.H, 13);
    EXPECT_EQ(fight.n, 1);
    EXPECT_EQ(std::vector<int>(fight.hp.begin(), fight.hp.end()), std::vector<int>{3});
    EXPECT_EQ(std::vector<int>(fight.dmg.begin(), fight.dmg.end()), std::vector<int>{4});
    EXPECT_FALSE(fights.next(fight));
    EXPECT_EQ(fights.error(), std::nullopt);
}

TEST(FightReader, StopsAtTheFirstBadValueAndStaysStopped) {
    std::istringstream in("3  12 1 3 4  5 2 1 0 1 1  7 1 1 1");
    FightReader fights(in);
    Fight fight;
    ASSERT_TRUE(fights.read_count());
    EXPECT_TRUE(fights.next(fight));
    EXPECT_FALSE(fights.next(fight));
    EXPECT_EQ(fights.error(), "test 2: expected hp_2 >= 1, found 0");
    EXPECT_FALSE(fights.next(fight));
    EXPECT_EQ(fights.error(), "test 2: expected hp_2 >= 1, found 0");
}

}  // namespace
