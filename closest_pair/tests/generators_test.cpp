// The instance generators and the instance writer: sizes, ranges, indices, the gadgets'
// geometry and closest pair, golden digests and heads of the written text, and a round
// trip through the reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "bichrome.h"
#include "random_draws.h"
#include "sha256.h"

namespace {

constexpr uint64_t golden_seed = 5489;

// What output_to_console writes, captured.
std::string written(const Instance& instance) {
    std::ostringstream text;
    std::streambuf* saved = std::cout.rdbuf(text.rdbuf());
    output_to_console(instance.first, instance.second);
    std::cout.rdbuf(saved);
    return text.str();
}

std::string first_lines(const std::string& text, int count) {
    size_t end = 0;
    for (int k = 0; k < count && end != std::string::npos; ++k) {
        end = text.find('\n', end);
        if (end != std::string::npos) ++end;
    }
    return text.substr(0, end);
}

std::string golden_head(const std::string& kind) {
    std::ifstream in(std::string(TESTDATA_DIR) + "/random/gen_" + kind + "_5489_head.txt", std::ios::binary);
    EXPECT_TRUE(in) << kind;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GenerateInput, UniformPointsIndexedByPosition) {
    std::mt19937_64 engine(golden_seed);
    const Instance instance = generate_input(engine);
    for (const PointSet* set : {&instance.first, &instance.second}) {
        ASSERT_EQ(set->size(), 100'000u);
        for (size_t k = 0; k < set->size(); ++k) {
            const Point& p = (*set)[k];
            ASSERT_EQ(p.index, static_cast<int64_t>(k));
            ASSERT_TRUE(-100'000'000 <= p.x && p.x <= 100'000'000 && -100'000'000 <= p.y && p.y <= 100'000'000)
                << p;
        }
    }
    // x before y, first set before second: the first draws are the first point's coordinates.
    std::mt19937_64 replay(golden_seed);
    const int64_t x = draw(replay, int64_t{-100'000'000}, int64_t{100'000'000});
    const int64_t y = draw(replay, int64_t{-100'000'000}, int64_t{100'000'000});
    EXPECT_EQ(instance.first[0], (Point{x, y, 0}));
}

struct GadgetKind {
    const char* name;
    Instance (*generate)(std::mt19937_64&);
    size_t set_size;
    int64_t centres_per_pass;
    int64_t least_s;
    size_t satellites;
    int64_t east_column;  // the easternmost column that holds a centre
};

const GadgetKind gadget_kinds[] = {
    {"antimanhattan", generate_antimanhattan_input, 90'003, 30'001, 1, 2, 92'400'000},
    {"antimanhattan2", generate_antimanhattan_input_2, 96'004, 24'001, 2, 3, 54'000'000},
};

constexpr int64_t grid_low = -99'600'000;
constexpr int64_t grid_step = 800'000;

// The grid cell whose centre is nearest to p: every point of a gadget lies in its centre's cell.
std::pair<int64_t, int64_t> cell_of(const Point& p) {
    return {(p.x - grid_low + grid_step / 2) / grid_step, (p.y - grid_low + grid_step / 2) / grid_step};
}

// The smallest s the generator draws: r1 of every centre, four outputs per centre, in order.
int64_t least_side(const GadgetKind& kind) {
    std::mt19937_64 replay(golden_seed);
    uint64_t least = UINT64_MAX;
    for (int64_t c = 0; c < 2 * kind.centres_per_pass; ++c) {
        least = std::min(least, replay() % 100'000);
        replay(), replay(), replay();
    }
    return static_cast<int64_t>(least) + kind.least_s;
}

TEST(GadgetGenerators, CentresOnTheGridWithSatellitesAtEqualManhattanDistance) {
    for (const GadgetKind& kind : gadget_kinds) {
        std::mt19937_64 engine(golden_seed);
        const Instance instance = kind.generate(engine);
        ASSERT_EQ(instance.first.size(), kind.set_size) << kind.name;
        ASSERT_EQ(instance.second.size(), kind.set_size) << kind.name;

        // Per cell: its centre and the satellites from the other set.
        struct Gadget {
            std::vector<Point> centres, satellites;
        };
        std::map<std::pair<int64_t, int64_t>, Gadget> gadgets;
        for (int set = 0; set < 2; ++set) {
            for (const Point& p : set == 0 ? instance.first : instance.second) {
                ASSERT_EQ(p.index, 0) << kind.name;
                ASSERT_TRUE(p.x >= -99'800'002 && p.x <= 99'800'002 && p.y >= -99'800'002 && p.y <= 99'800'002)
                    << kind.name << ' ' << p;
                const auto cell = cell_of(p);
                // Within 200,002 of its cell's centre: gadgets are at least 399,996 apart.
                ASSERT_LE(std::abs(p.x - (grid_low + cell.first * grid_step)), 200'002) << kind.name << ' ' << p;
                ASSERT_LE(std::abs(p.y - (grid_low + cell.second * grid_step)), 200'002) << kind.name << ' ' << p;
                const bool centre = p.x == grid_low + cell.first * grid_step && p.y == grid_low + cell.second * grid_step;
                // Pass 0 (even rows) puts its centres in the first set, pass 1 in the second.
                const bool centre_set = (cell.second % 2 == 0) == (set == 0);
                auto& gadget = gadgets[cell];
                (centre && centre_set ? gadget.centres : gadget.satellites).push_back(p);
                ASSERT_EQ(centre_set, centre) << kind.name << ": " << p << " in set " << set;
            }
        }
        ASSERT_EQ(gadgets.size(), static_cast<size_t>(2 * kind.centres_per_pass)) << kind.name;

        int64_t least_distance = INT64_MAX;
        for (const auto& [cell, gadget] : gadgets) {
            ASSERT_EQ(gadget.centres.size(), 1u) << kind.name;
            ASSERT_EQ(gadget.satellites.size(), kind.satellites) << kind.name;
            const Point& centre = gadget.centres[0];
            ASSERT_LE(centre.x, kind.east_column) << kind.name;
            const int64_t two_s = manhattan(centre, gadget.satellites[0]);
            int64_t nearest = INT64_MAX;
            for (const Point& s : gadget.satellites) {
                ASSERT_EQ(manhattan(centre, s), two_s) << kind.name << ": centre " << centre;
                nearest = std::min(nearest, dist2(centre, s));
            }
            ASSERT_EQ(nearest, two_s * two_s / 2) << kind.name << ": the diagonal satellite is at 2·s²";
            least_distance = std::min(least_distance, nearest);
        }
        // Inside a gadget every cross pair is a centre and a satellite, all at most
        // 2·100,001² apart, closer than any two gadgets: the closest pair is 2·s².
        const int64_t s = least_side(kind);
        EXPECT_EQ(least_distance, 2 * s * s) << kind.name;
    }
}

TEST(OutputToConsole, WritesCountsThenOnePointPerLine) {
    const PointSet first = {{1, -2, 0}, {0, 0, 5}};
    const PointSet second = {{-1000000000, 1000000000, 0}};
    EXPECT_EQ(written({first, second}), "2 1\n1 -2\n0 0\n-1000000000 1000000000\n");
    EXPECT_EQ(written({{}, {}}), "0 0\n");
}

// The whole written text of each kind against its golden digest and length
// (gen_sha256.txt, one line per kind and seed), and its first lines byte for byte.
TEST(OutputToConsole, GoldenTextsOfTheGeneratedInstances) {
    const std::map<std::string, Instance (*)(std::mt19937_64&)> kinds = {
        {"uniform", generate_input},
        {"antimanhattan", generate_antimanhattan_input},
        {"antimanhattan2", generate_antimanhattan_input_2},
    };
    std::ifstream digests(std::string(TESTDATA_DIR) + "/random/gen_sha256.txt");
    ASSERT_TRUE(digests);
    std::map<std::string, int> checked;
    std::string kind, digest;
    uint64_t seed = 0;
    size_t bytes = 0;
    while (digests >> kind >> seed >> digest >> bytes) {
        ASSERT_TRUE(kinds.count(kind)) << "unknown kind " << kind;
        std::mt19937_64 engine(seed);
        const std::string text = written(kinds.at(kind)(engine));
        EXPECT_EQ(text.size(), bytes) << kind << ", seed " << seed;
        EXPECT_EQ(sha256_hex(text), digest) << kind << ", seed " << seed;
        if (seed == golden_seed) {
            EXPECT_EQ(first_lines(text, 5), golden_head(kind)) << kind;
        }
        ++checked[kind];
    }
    EXPECT_TRUE(digests.eof()) << "gen_sha256.txt: a line that is not KIND SEED SHA256 BYTES";
    EXPECT_EQ(checked.size(), kinds.size()) << "every kind has a golden digest";
}

TEST(OutputToConsole, ReadsBackAsTheSameCoordinatesIndexedByPosition) {
    std::mt19937_64 engine(golden_seed);
    const Instance generated = generate_antimanhattan_input(engine);
    const Instance back = read_instance(written(generated));
    for (int set = 0; set < 2; ++set) {
        const PointSet& want = set == 0 ? generated.first : generated.second;
        const PointSet& got = set == 0 ? back.first : back.second;
        ASSERT_EQ(got.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k) {
            ASSERT_EQ(got[k], (Point{want[k].x, want[k].y, static_cast<int64_t>(k)})) << "set " << set << " point " << k;
        }
    }
}

TEST(InsideBorders, TenThousandInclusive) {
    const std::pair<Point, bool> cases[] = {
        {{10'000, -10'000, 0}, true}, {{0, 0, 0}, true},         {{-10'000, 10'000, 0}, true},
        {{10'001, 0, 0}, false},      {{0, -10'001, 0}, false},  {{-10'001, 10'001, 0}, false},
        {{INT64_MIN, 0, 0}, false},   {{0, INT64_MAX, 0}, false},
    };
    for (const auto& [p, inside] : cases) {
        EXPECT_EQ(inside_borders(p), inside) << p;
    }
}

}  // namespace
