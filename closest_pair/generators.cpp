// Instance generators for stress tests over a caller-owned MT19937-64 (its state fixes the
// instance): uniform points (generate_input: 100,000 + 100,000 in [-10^8, 10^8]^2) and the
// two gadget kinds that defeat a Manhattan search (docs/closest-pair.md), plus the writer
// of the text that input_from_console reads. O(n) time and memory. Verified against golden
// digests of the written instances and by unit tests of counts, ranges and gadget geometry.
#include <iostream>

#include "bichrome.h"
#include "random_draws.h"

namespace {

constexpr int64_t uniform_points = 100'000;
constexpr int64_t uniform_bound = 100'000'000;

constexpr int64_t grid_cells = 250;          // per side
constexpr int64_t grid_low = -99'600'000;    // the first column and row
constexpr int64_t grid_step = 800'000;

struct GadgetShape {
    int64_t centres_per_pass;
    int64_t least_s;          // s = r1 mod 100,000 + least_s
    bool mirrored_diagonal;   // a third satellite opposite the diagonal one
};

PointSet uniform_set(std::mt19937_64& generator, int64_t size, int64_t low, int64_t high) {
    PointSet set(static_cast<size_t>(size));
    for (int64_t i = 0; i < size; ++i) {
        Point& p = set[static_cast<size_t>(i)];
        p.index = i;
        p.x = draw(generator, low, high);
        p.y = draw(generator, low, high);
    }
    return set;
}

// One pass: centres on the rows of parity `pass`, column by column, each with its satellites.
void place_gadgets(std::mt19937_64& generator, const GadgetShape& shape, int64_t pass, PointSet& centres,
                   PointSet& satellites) {
    int64_t placed = 0;
    for (int64_t column = 0; column < grid_cells; ++column) {
        for (int64_t row = pass; row < grid_cells; row += 2) {
            if (placed == shape.centres_per_pass) {
                return;
            }
            ++placed;
            const int64_t x = grid_low + column * grid_step;
            const int64_t y = grid_low + row * grid_step;
            centres.push_back({x, y, 0});
            const uint64_t r1 = generator();
            const uint64_t r2 = generator();
            const uint64_t r3 = generator();
            const uint64_t r4 = generator();
            const int64_t s = static_cast<int64_t>(r1 % 100'000) + shape.least_s;
            const int64_t a = r2 % 2 == 1 ? 1 : -1;
            const int64_t b = r3 % 2 == 1 ? 1 : -1;
            satellites.push_back({x + a * s, y + b * s, 0});
            if (r4 % 2 == 0) {
                satellites.push_back({x - 2 * a * s, y, 0});
            } else {
                satellites.push_back({x, y - 2 * b * s, 0});
            }
            if (shape.mirrored_diagonal) {
                satellites.push_back({x - a * s, y - b * s, 0});
            }
        }
    }
}

Instance gadget_instance(std::mt19937_64& generator, const GadgetShape& shape) {
    PointSet first;
    PointSet second;
    place_gadgets(generator, shape, 0, first, second);
    place_gadgets(generator, shape, 1, second, first);
    shuffle(generator, first);
    shuffle(generator, second);
    return {std::move(first), std::move(second)};
}

void write_set(const PointSet& set) {
    for (const Point& p : set) {
        std::cout << p.x << ' ' << p.y << std::endl;
    }
}

}  // namespace

Instance generate_input(std::mt19937_64& generator) {
    return generate_uniform(generator, uniform_points, uniform_points, -uniform_bound, uniform_bound);
}

Instance generate_uniform(std::mt19937_64& generator, int64_t n, int64_t m, int64_t low, int64_t high) {
    PointSet first = uniform_set(generator, n, low, high);
    PointSet second = uniform_set(generator, m, low, high);
    return {std::move(first), std::move(second)};
}

Instance generate_antimanhattan_input(std::mt19937_64& generator) {
    return gadget_instance(generator, {30'001, 1, false});
}

Instance generate_antimanhattan_input_2(std::mt19937_64& generator) {
    return gadget_instance(generator, {24'001, 2, true});
}

// Each line is flushed as it ends, so a reader on a pipe sees whole lines as they are made.
void output_to_console(const PointSet& first, const PointSet& second) {
    std::cout << first.size() << ' ' << second.size() << std::endl;
    write_set(first);
    write_set(second);
}

bool inside_borders(const Point& p) {
    constexpr int64_t border = 10'000;
    return -border <= p.x && p.x <= border && -border <= p.y && p.y <= border;
}
