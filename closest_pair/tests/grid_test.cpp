// The grid-hash solver: returns exactly the pair of a plain implementation of the same
// method (indices included), at the exhaustive solver's distance, on seeded instances
// built to be full of ties, crowded cells, and the benchmark's attack families; reading
// straight into the solver agrees with solving the instance; plus the cell and key
// arithmetic at cell borders.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <random>
#include <unordered_map>
#include <vector>

#include "bichrome.h"
#include "families.h"
#include "plain_grid.h"
#include "random_draws.h"

// Failures show the pair as "{x, y; index} with {x, y; index}".
void PrintTo(const PointPair& pair, std::ostream* out) {
    *out << pair.first << " with " << pair.second;
}

namespace {

PointSet set_of(std::initializer_list<std::pair<int64_t, int64_t>> coords) {
    PointSet s;
    for (auto [x, y] : coords) s.push_back({x, y, static_cast<int64_t>(s.size())});
    return s;
}

// Instance shapes that make many pairs equally close.
using Engine = std::mt19937_64;
using Shape = Instance (*)(Engine&);

int64_t between(Engine& e, int64_t lo, int64_t hi) { return draw(e, lo, hi); }

template <class MakePoint>
Instance instance_of(Engine& e, int64_t max_size, MakePoint make) {
    Instance in;
    const int64_t n = between(e, 1, max_size), m = between(e, 1, max_size);
    for (int64_t i = 0; i < n; ++i) in.first.push_back(make(e, i));
    for (int64_t i = 0; i < m; ++i) in.second.push_back(make(e, i));
    return in;
}

// Up to `max_size` points per set, each a copy of one of up to `pool_size` points drawn in
// [-span, span]^2.
Instance copies_of_a_pool(Engine& e, int64_t pool_size, int64_t span, int64_t max_size) {
    std::vector<std::pair<int64_t, int64_t>> pool(static_cast<size_t>(between(e, 1, pool_size)));
    for (auto& [x, y] : pool) x = between(e, -span, span), y = between(e, -span, span);
    return instance_of(e, max_size, [&](Engine& e, int64_t i) {
        const auto [x, y] = pool[static_cast<size_t>(between(e, 0, static_cast<int64_t>(pool.size()) - 1))];
        return Point{x, y, i};
    });
}

const struct {
    const char* name;
    Shape make;
} shapes[] = {
    {"tiny range",
     [](Engine& e) {
         return instance_of(e, 12, [](Engine& e, int64_t i) {
             return Point{between(e, -3, 3), between(e, -3, 3), i};
         });
     }},
    {"duplicates from a small pool", [](Engine& e) { return copies_of_a_pool(e, 5, 20, 30); }},
    {"mirror images across both axes",
     [](Engine& e) {
         return instance_of(e, 16, [](Engine& e, int64_t i) {
             const int64_t x = between(e, 0, 6) * (between(e, 0, 1) ? 1 : -1);
             const int64_t y = between(e, 0, 6) * (between(e, 0, 1) ? 1 : -1);
             return Point{x, y, i};
         });
     }},
    {"on and beside cell borders",
     [](Engine& e) {
         const int64_t step = std::array<int64_t, 6>{1, 2, 3, 5, 10, 1000}[static_cast<size_t>(between(e, 0, 5))];
         return instance_of(e, 20, [step](Engine& e, int64_t i) {
             return Point{between(e, -4, 4) * step + between(e, -1, 1), between(e, -4, 4) * step + between(e, -1, 1), i};
         });
     }},
    {"square lattice",
     [](Engine& e) {
         const int64_t step = between(e, 1, 40);
         return instance_of(e, 40, [step](Engine& e, int64_t i) {
             return Point{between(e, -5, 5) * step, between(e, -5, 5) * step, i};
         });
     }},
    {"medium sets, small range",
     [](Engine& e) {
         return instance_of(e, 300, [](Engine& e, int64_t i) {
             return Point{between(e, -60, 60), between(e, -60, 60), i};
         });
     }},
    {"crowded box away from the other set",
     [](Engine& e) {
         Instance in;
         const int64_t few = between(e, 1, 100), many = between(e, 30, 150), box = between(e, 0, 6);
         for (int64_t i = 0; i < few; ++i) {
             const int64_t x = between(e, 10, 60) * (between(e, 0, 1) ? 1 : -1);
             in.first.push_back({x, between(e, -60, 60), i});
         }
         for (int64_t i = 0; i < many; ++i) in.second.push_back({between(e, -box, box), between(e, -box, box), i});
         if (between(e, 0, 1)) std::swap(in.first, in.second);
         return in;
     }},
    {"two parallel lines",
     [](Engine& e) {
         Instance in;
         const int64_t gap = between(e, 1, 60), width = between(e, 5, 400);
         const int64_t n = between(e, 20, 120), m = between(e, 20, 120);
         for (int64_t i = 0; i < n; ++i) in.first.push_back({between(e, -width, width), 0, i});
         for (int64_t i = 0; i < m; ++i) in.second.push_back({between(e, -width, width), gap, i});
         if (between(e, 0, 1)) {  // upright instead
             for (PointSet* set : {&in.first, &in.second}) {
                 for (Point& p : *set) std::swap(p.x, p.y);
             }
         }
         return in;
     }},
    {"crowds of equally distant points",
     [](Engine& e) {
         // Copies of the 12 lattice points at distance 5 around a few centres, and the
         // centres themselves, so that crowded cells hold many equally near points.
         static const int64_t ring[12][2] = {{5, 0}, {-5, 0}, {0, 5},   {0, -5}, {3, 4},   {-3, 4},
                                             {3, -4}, {-3, -4}, {4, 3}, {-4, 3}, {4, -3}, {-4, -3}};
         Instance in;
         const int64_t centres = between(e, 1, 3), spacing = between(e, 0, 12);
         const int64_t n = between(e, 30, 160), m = between(e, 1, 40);
         for (int64_t i = 0; i < n; ++i) {
             const int64_t c = between(e, 0, centres - 1) * spacing;
             const auto& r = ring[static_cast<size_t>(between(e, 0, 11))];
             in.first.push_back({c + r[0], c + r[1], i});
         }
         for (int64_t i = 0; i < m; ++i) {
             const int64_t c = between(e, 0, centres - 1) * spacing;
             in.second.push_back({c, c, i});
         }
         if (between(e, 0, 1)) std::swap(in.first, in.second);
         return in;
     }},
    {"many copies of few points", [](Engine& e) { return copies_of_a_pool(e, 3, 9, 120); }},
    {"a line of the first set, a few second-set points on a parallel line",
     [](Engine& e) {
         // The shape that once made a crowded cell's index read past an empty list.
         Instance in;
         const int64_t n = between(e, 24, 80), m = between(e, 1, 40), gap = between(e, 1, 5);
         for (int64_t i = 0; i < n; ++i) in.first.push_back({between(e, -100, 100), 0, i});
         for (int64_t i = 0; i < m; ++i) in.second.push_back({between(e, -100, 100), gap, i});
         return in;
     }},
    {"whole coordinate range",
     [](Engine& e) {
         return instance_of(e, 25, [](Engine& e, int64_t i) {
             const int64_t far = 1'000'000'000;
             return Point{between(e, -far, far), between(e, -far, far), i};
         });
     }},
    {"two far clusters",
     [](Engine& e) {
         return instance_of(e, 25, [](Engine& e, int64_t i) {
             const int64_t corner = between(e, 0, 1) ? 999'999'990 : -999'999'990;
             return Point{corner + between(e, -5, 5), corner + between(e, -5, 5), i};
         });
     }},
};

// The tree's work budgets under which every search, or every search after the first few,
// gives way to the triangulation: the pair must not change.
const uint64_t small_budgets[] = {0, 1, 3};

TEST(GridSolver, SamePairAsPlainGridAndSameDistanceAsExhaustive) {
    for (const auto& shape : shapes) {
        for (uint64_t seed = 0; seed < 600; ++seed) {
            Engine engine(seed);
            const Instance in = shape.make(engine);
            const std::optional<PointPair> got = solve_fast(in.first, in.second);
            const std::optional<PointPair> expected = reference_solve(in.first, in.second);
            ASSERT_EQ(got, expected) << shape.name << ", seed " << seed;
            for (const uint64_t budget : small_budgets) {
                ASSERT_EQ(solve_fast_budgeted(in.first, in.second, budget), expected)
                    << shape.name << ", seed " << seed << ", budget " << budget;
            }
            const int64_t least = dist2(solve_slow(in.first, in.second).first, solve_slow(in.first, in.second).second);
            if (got) {
                ASSERT_EQ(dist2(got->first, got->second), least) << shape.name << ", seed " << seed;
            } else {
                ASSERT_GE(least, max_value) << shape.name << ", seed " << seed;
            }
        }
    }
}

// Above 65,535 points the shuffle draws one position at a time; the sets here hold many
// coinciding points, so the early stop at distance 0 is exercised as well.
TEST(GridSolver, LargeSetsMatchPlainGrid) {
    for (uint64_t seed = 0; seed < 2; ++seed) {
        Engine engine(seed);
        Instance in;
        for (int64_t i = 0; i < 70'000; ++i) in.first.push_back({between(engine, 0, 400), between(engine, 0, 400), i});
        for (int64_t i = 0; i < 1'000; ++i) in.second.push_back({between(engine, 0, 9999), between(engine, 0, 9999), i});
        EXPECT_EQ(solve_fast(in.first, in.second), reference_solve(in.first, in.second)) << "seed " << seed;
        EXPECT_EQ(solve_fast(in.second, in.first), reference_solve(in.second, in.first)) << "seed " << seed;
    }
}

// The benchmark's shapes, smaller: lines and boxes that pack cells with points.
TEST(GridSolver, CrowdedShapesMatchPlainGrid) {
    Engine engine(99);
    const auto uniform = [&](int64_t n, int64_t span) {
        PointSet s;
        for (int64_t i = 0; i < n; ++i) s.push_back({between(engine, -span, span), between(engine, -span, span), i});
        return s;
    };
    const auto box = [&](int64_t n, int64_t x0, int64_t y0) {
        PointSet s;
        for (int64_t i = 0; i < n; ++i) s.push_back({x0 + between(engine, 0, 99), y0 + between(engine, 0, 99), i});
        return s;
    };
    PointSet line_a, line_b, upright_a, upright_b;
    for (int64_t i = 0; i < 4000; ++i) {
        line_a.push_back({-4'000'000 + 2000 * i, 0, i});
        line_b.push_back({-4'000'000 + 2000 * i + 1000, 1'000'000, i});
        upright_a.push_back({0, -4'000'000 + 2000 * i, i});
        upright_b.push_back({1'000'000, -4'000'000 + 2000 * i + 1000, i});
    }
    const PointSet spread = uniform(4000, 100'000'000);
    PointSet band_a, band_b;  // thin, but not thin enough to be sorted along one axis
    for (int64_t i = 0; i < 4000; ++i) {
        band_a.push_back({between(engine, -1'000'000, 1'000'000), between(engine, 0, 100'000), i});
        band_b.push_back({between(engine, -1'000'000, 1'000'000), between(engine, 150'000, 250'000), i});
    }
    const struct {
        const char* name;
        PointSet first, second;
    } cases[] = {
        {"uniform", spread, uniform(4000, 100'000'000)},
        {"two lines", line_a, line_b},
        {"two bands", band_a, band_b},
        {"two upright lines", upright_a, upright_b},
        {"box next to a point", spread, box(4000, spread[0].x + 1, spread[0].y + 1)},
        {"box far from every point", spread, box(4000, 500'000'000, 500'000'000)},
        {"both sets in one small square", box(5000, 0, 0), box(5000, 0, 0)},
    };
    for (const auto& c : cases) {
        const auto expected = reference_solve(c.first, c.second), swapped = reference_solve(c.second, c.first);
        EXPECT_EQ(solve_fast(c.first, c.second), expected) << c.name;
        EXPECT_EQ(solve_fast(c.second, c.first), swapped) << c.name << ", sets swapped";
        EXPECT_EQ(solve_fast_budgeted(c.first, c.second, 0), expected) << c.name << ", triangulated";
        EXPECT_EQ(solve_fast_budgeted(c.second, c.first, 0), swapped) << c.name << ", sets swapped, triangulated";
    }
}

// The generator's gadget kinds, the other instances of the benchmark.
TEST(GridSolver, GeneratedGadgetsMatchPlainGrid) {
    for (const auto generate : {generate_antimanhattan_input, generate_antimanhattan_input_2}) {
        std::mt19937_64 engine(5489);
        const Instance in = generate(engine);
        EXPECT_EQ(solve_fast(in.first, in.second), reference_solve(in.first, in.second));
    }
}

TEST(GridSolver, BoundaryOfTheSearchRadius) {
    EXPECT_EQ(solve_fast(set_of({{0, 0}}), set_of({{999'999'999, 0}})),
              (PointPair{{0, 0, 0}, {999'999'999, 0, 0}}));
    EXPECT_EQ(solve_fast(set_of({{0, 0}}), set_of({{1'000'000'000, 0}})), std::nullopt);
    EXPECT_EQ(solve_fast(set_of({}), set_of({{1, 1}})), std::nullopt);
    EXPECT_EQ(solve_fast(set_of({{1, 1}}), set_of({})), std::nullopt);
}

// Far outside the coordinate range the grid's pair is unspecified; the solver then gives
// the closest pair by exact distance (the sanitizer build checks that the run is defined).
TEST(GridSolver, ExtremeCoordinatesGiveAnExactlyClosestPair) {
    const PointSet extremes = set_of({{INT64_MIN, INT64_MIN}, {INT64_MAX, INT64_MAX}, {INT64_MIN, INT64_MAX},
                                      {INT64_MAX - 300, 0}, {0, INT64_MIN + 1}, {4'000'000'000, -4'000'000'000}});
    const auto same = solve_fast(extremes, extremes);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->first, same->second);
    EXPECT_EQ(solve_fast(extremes, set_of({{0, 0}, {1, 1}})), std::nullopt);  // nothing within 10^9
    EXPECT_EQ(solve_fast(extremes, set_of({{0, 0}, {3'999'999'999, -3'999'999'999}})),
              (PointPair{extremes[5], {3'999'999'999, -3'999'999'999, 1}}));
}

// Every attack family of the benchmark (oracles/families.h), small, in both set orders:
// the tied minimum with a costly radius, caterpillars, thin lines and lattices among them.
TEST(GridSolver, AttackFamiliesMatchPlainGrid) {
    for (const families::Family& family : families::all) {
        for (size_t n : {1, 2, 7, 60, 900}) {
            const Instance in = family.make(n);
            const auto expected = reference_solve(in.first, in.second), swapped = reference_solve(in.second, in.first);
            EXPECT_EQ(solve_fast(in.first, in.second), expected) << family.name << ", " << n;
            EXPECT_EQ(solve_fast(in.second, in.first), swapped) << family.name << ", " << n << ", sets swapped";
            for (const uint64_t budget : small_budgets) {
                EXPECT_EQ(solve_fast_budgeted(in.first, in.second, budget), expected)
                    << family.name << ", " << n << ", budget " << budget;
                EXPECT_EQ(solve_fast_budgeted(in.second, in.first, budget), swapped)
                    << family.name << ", " << n << ", sets swapped, budget " << budget;
            }
        }
    }
}

// Instances found to tell the plain grid's tie order from small slips in the tree: a
// partner at a cell's margin exactly (a bound compared with < instead of <=), the cell's
// shape (x and y free bits swapped), which rounds may hold a newcomer's partners, a bound
// on the round's radius taken for the radius.
TEST(GridSolver, TieOrderWitnesses) {
    const struct {
        const char* name;
        const char* text;  // n m, the first set, the second set
    } cases[] = {
        {"a partner exactly at a leaf's margin",
         "27 13  10 10  8 6  6 0  8 8  2 10  8 0  8 10  6 2  2 6  0 2  8 6  2 4  4 6  6 4  10 4  8 0  10 6  10 0  6 4  "
         "6 8  6 2  10 2  4 8  2 0  10 6  0 6  10 4  3 10  3 0  5 10  7 10  11 2  13 6  9 2  7 8  11 0  7 8  5 4  7 0  "
         "3 2"},
        {"a partner exactly at an ancestor's margin",
         "34 55  2 0  2 4  14 0  14 4  12 14  0 14  6 8  6 14  10 4  6 6  8 12  12 8  10 2  14 12  8 12  10 8  0 10  "
         "6 8  8 14  14 2  2 14  4 10  6 12  4 10  2 2  14 12  2 14  14 10  6 12  10 12  14 6  0 6  12 10  12 6  9 7  "
         "15 2  11 7  1 13  5 3  7 10  15 7  9 4  11 1  1 4  5 4  1 11  13 2  3 1  13 0  15 4  7 10  9 11  1 2  7 6  "
         "5 11  1 13  7 14  5 1  11 14  9 6  11 1  11 11  3 14  3 12  7 1  15 14  9 2  13 2  1 5  15 1  11 13  15 6  "
         "5 8  1 13  5 4  11 4  11 4  7 1  1 11  7 2  9 2  5 14  15 3  1 13  3 13  13 7  3 7  1 10  7 4"},
        {"a lone point in a cell twice as tall as wide",
         "32 1  2 0  12 0  0 12  6 12  12 12  4 4  10 4  4 12  6 8  10 0  2 8  10 2  4 0  2 12  12 2  8 4  8 10  8 6  "
         "4 8  2 2  2 6  0 6  0 10  0 2  0 4  2 10  10 10  8 12  8 2  0 0  4 6  6 0  7 4"},
        {"a search for the round's radius stopped early, its best so far in other cells (budget 1)",
         "12 6  3 -2  -1 1  1 -2  3 -2  1 -2  0 -3  -3 -2  0 2  0 2  -3 0  3 0  -1 -3  0 -1  -2 2  0 -2  -3 1  2 -2  "
         "1 1"},
        {"the round's own first-set point among the partners",
         "40 18  0 0  4 2  0 6  8 2  4 2  6 6  8 2  0 0  0 2  8 4  4 6  8 8  4 8  2 4  4 4  4 4  6 6  8 8  8 6  8 4  "
         "4 2  8 6  0 6  8 2  6 6  6 6  8 2  4 0  4 8  6 8  2 8  2 4  6 4  2 6  6 4  0 2  0 6  6 2  0 4  6 0  3 6  "
         "7 9  9 3  1 9  5 2  5 1  3 2  1 3  7 2  9 4  5 1  3 2  7 7  7 2  5 3  7 4  9 1  1 7"},
    };
    for (const auto& c : cases) {
        const Instance in = read_instance(c.text);
        const auto expected = reference_solve(in.first, in.second);
        EXPECT_EQ(solve_fast(in.first, in.second), expected) << c.name;
        for (const uint64_t budget : small_budgets) {
            EXPECT_EQ(solve_fast_budgeted(in.first, in.second, budget), expected) << c.name << ", budget " << budget;
        }
    }
}

// The program reads straight into the solver's arrays; that path gives the same pair and
// falls back to point sets at the first coordinate beyond 10^9.
TEST(GridSolver, ReadingStraightIntoTheSolverGivesTheSamePair) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"ties around coinciding points", "3 4\n0 0\n0 0\n9 9\n5 0\n0 5\n-5 0\n0 -5\n"},
        {"first set empty", "0 2\n1 1\n2 2\n"},
        {"nothing within 10^9", "1 1\n-1000000000 0\n1000000000 0\n"},
        {"a far coordinate after near ones", "2 2\n1 1\n5 5\n2 2\n3000000000 0\n"},
        {"missing numbers read as zeros", "2 2\n4 4\n"},
    };
    for (const auto& c : cases) {
        const Instance in = read_instance(c.text);
        std::FILE* file = fmemopen(const_cast<char*>(c.text.data()), c.text.size(), "r");
        ASSERT_NE(file, nullptr);
        const FastRun run = read_and_solve_fast(file);
        std::fclose(file);
        EXPECT_EQ(run.pair, solve_fast(in.first, in.second)) << c.name;
        EXPECT_EQ(run.sizes[0], in.first.size()) << c.name;
        EXPECT_EQ(run.sizes[1], in.second.size()) << c.name;
    }
}

TEST(GridCells, TruncateTowardZero) {
    struct Case {
        const char* name;
        Point p;
        int64_t radius2;
        std::pair<int64_t, int64_t> cell;
    };
    const Case cases[] = {
        {"start radius: side 10^9", {999'999'999, -999'999'999, 0}, max_value, {0, 0}},
        {"start radius: first border", {1'000'000'000, -1'000'000'000, 0}, max_value, {1, -1}},
        {"side 2, both sides of 0", {-1, 1, 0}, 4, {0, 0}},
        {"side 2, on borders", {-2, 4, 0}, 4, {-1, 2}},
        {"side 2, just inside", {-3, 3, 0}, 4, {-1, 1}},
        {"side sqrt 2", {2, -2, 0}, 2, {1, -1}},
        {"radius 0 counts as side 1", {-1, 7, 0}, 0, {-1, 7}},
        {"negative radius counts as side 1", {5, -5, 0}, -9, {5, -5}},
        {"coordinates round to double first", {9'007'199'254'740'993, 0, 0}, 1, {9'007'199'254'740'992, 0}},
        {"beyond the 64-bit range clamps", {INT64_MAX, INT64_MIN, 0}, 1, {INT64_MAX, INT64_MIN}},
    };
    for (const Case& c : cases) EXPECT_EQ(get_cell(c.p, c.radius2), c.cell) << c.name;
}

// The solver relies on this: within the coordinate range, two points nearer than the
// radius lie at most one cell apart on each axis (extended-precision side, truncation),
// even at the largest offset sqrt(radius2 - 1) and for radii of every size.
TEST(GridCells, PointsNearerThanTheRadiusAreAtMostOneCellApart) {
    std::mt19937_64 engine(3);
    for (int trial = 0; trial < 200'000; ++trial) {
        const int64_t radius2 = trial % 2 == 0 ? draw(engine, int64_t{1}, max_value)
                                               : int64_t{1} << draw(engine, 0, 59);
        auto offset = static_cast<int64_t>(std::sqrt(static_cast<long double>(radius2 - 1)));
        while (offset * offset > radius2 - 1) --offset;
        while ((offset + 1) * (offset + 1) <= radius2 - 1) ++offset;
        const int64_t x = draw(engine, -1'000'000'000 + offset, 1'000'000'000 - offset);
        for (const int64_t dx : {-offset, offset}) {
            const int64_t a = get_cell({x, 0, 0}, radius2).first, b = get_cell({x + dx, 0, 0}, radius2).first;
            ASSERT_LE(std::abs(a - b), 1) << "radius2 " << radius2 << ", x " << x << ", dx " << dx;
        }
    }
}

TEST(GridCells, KeysWrapModulo2To64) {
    EXPECT_EQ(get_hash({0, 0}), 0u);
    EXPECT_EQ(get_hash({1, 0}), 1'000'000'000'000'000'000u);
    EXPECT_EQ(get_hash({0, -1}), UINT64_MAX);
    EXPECT_EQ(get_hash({-1, 5}), 0 - 1'000'000'000'000'000'000u + 5);
    EXPECT_EQ(get_hash({INT64_MAX, INT64_MAX}),
              static_cast<uint64_t>(INT64_MAX) * 1'000'000'000'000'000'000u + static_cast<uint64_t>(INT64_MAX));
}

}  // namespace
