// Closest pair of two point sets: the shared records and every entry point of the tool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command_line.h"

// One point; `index` is its 0-based position in its own set as read.
struct Point {
    int64_t x = 0;
    int64_t y = 0;
    int64_t index = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

using PointSet = std::vector<Point>;
using Instance = std::pair<PointSet, PointSet>;  // (first set, second set)

// A solver's answer: `first` from the first set, `second` from the second set.
struct PointPair {
    Point first;
    Point second;
    friend bool operator==(const PointPair&, const PointPair&) = default;
};

// The grid's cell-key multiplier and its starting bound, standing for "no pair yet".
inline const int64_t max_value = 1'000'000'000'000'000'000;

// Writes "{x, y; index}".
std::ostream& operator<<(std::ostream& out, const Point& p);

// Reads "n m", then n points and m points as "x y" (point_reader.h): from a text, from a
// file through a fixed buffer of `buffer_bytes`, or from standard input.
Instance read_instance(std::string_view text);
Instance read_instance(std::FILE* in, std::size_t buffer_bytes = 1 << 16);
Instance input_from_console();

// Squared Euclidean and Manhattan distances, in 64-bit arithmetic that wraps rather
// than overflows when the coordinates are far beyond the tool's range.
// dist2 is defined here so that the solvers' inner loops can inline it.
inline int64_t dist2(const Point& p, const Point& q) {
    const uint64_t dx = static_cast<uint64_t>(p.x) - static_cast<uint64_t>(q.x);
    const uint64_t dy = static_cast<uint64_t>(p.y) - static_cast<uint64_t>(q.y);
    return static_cast<int64_t>(dx * dx + dy * dy);
}
int64_t manhattan(const Point& p, const Point& q);

// Exhaustive baselines: every pair, the first met among equally close ones.
PointPair solve_slow(PointSet first, PointSet second);
PointPair solve_slow_manhattan(PointSet first, PointSet second);

// Grid-hash solver: the closest cross pair whenever one is closer than max_value (no
// answer otherwise, or when a set is empty). Both sets are left unchanged.
std::optional<PointPair> solve_fast(const PointSet& first, const PointSet& second);
// The same with the tree's work budget set: its searches give way to the triangulation
// past `budget` distances and boxes a place (0: always).
std::optional<PointPair> solve_fast_budgeted(const PointSet& first, const PointSet& second, uint64_t budget);
// The grid's cell of a point under a squared radius (side sqrt(radius2), or 1 when
// radius2 <= 0; quotients truncated toward zero), and the 64-bit key of a cell.
std::pair<int64_t, int64_t> get_cell(const Point& p, int64_t radius2);
uint64_t get_hash(std::pair<int64_t, int64_t> cell);

// What the driver prints for one instance under one mode: the squared distance of the
// chosen pair, or the reason there is no answer.
struct Answer {
    std::optional<int64_t> distance;
    std::string error;
};
// The answer of the solver that `mode` names to the instance on `in`, read the way that
// solver takes it: the grid solver's straight into its own arrays (about 12 bytes a point),
// the others' into point sets. A mode that names no solver reads the instance, answers 0.
Answer answer_input(std::string_view mode, std::FILE* in);
// The same for an instance already read.
Answer answer_instance(std::string_view mode, const Instance& instance);
// What the grid solver finds on an instance that it reads from a file itself: the two set
// sizes and the pair, as solve_fast would return it.
struct FastRun {
    std::size_t sizes[2];
    std::optional<PointPair> pair;
};
FastRun read_and_solve_fast(std::FILE* in);
// The usage text's parts for the program built with `mode`.
ProgramHelp program_help(std::string_view program, std::string_view mode);

// Randomized solvers over MT19937 seeded 12345 (both sets non-empty).
// solve_random: exhaustive below 10^7 cross pairs, else the closest of 10^7 sampled pairs.
// solve_random_2: the closest pair reached by 1,000 restarted nearest-neighbour descents.
PointPair solve_random(PointSet first, PointSet second);
PointPair solve_random_2(PointSet first, PointSet second);


// Instance generators for stress tests; the caller's MT19937-64 state fixes the instance.
// generate_input: 100,000 + 100,000 uniform points in [-10^8, 10^8]^2, indices 0, 1, ...
// generate_uniform: the same draws for n + m points in [low, high]^2 (n, m >= 0, low <= high);
// generate_input is generate_uniform(generator, 100000, 100000, -10^8, 10^8).
// The gadget generators (90,003 + 90,003 and 96,004 + 96,004 points, every index 0) hide
// the closest pair among pairs of equal Manhattan distance.
Instance generate_input(std::mt19937_64& generator);
Instance generate_uniform(std::mt19937_64& generator, int64_t n, int64_t m, int64_t low, int64_t high);
Instance generate_antimanhattan_input(std::mt19937_64& generator);
Instance generate_antimanhattan_input_2(std::mt19937_64& generator);

// Writes "n m" and then one "x y" line per point, first set first: the text that
// input_from_console reads. Every line is flushed.
void output_to_console(const PointSet& first, const PointSet& second);

// Whether both coordinates lie in [-10,000, 10,000].
bool inside_borders(const Point& p);
