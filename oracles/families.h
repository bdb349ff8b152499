// Instance families built to slow a closest-pair solver down, n points per set, all
// coordinates within 10^9, each family fixed by its size: the unit tests check the grid
// solver's pair on them at small sizes and the benchmark times them at 100k + 100k
// (family_gen writes one). Built from the descriptions of the attacks, not from any
// solver's code, except `flood`, which aims at the open-addressing table that the grid
// solver once had.
#pragma once

#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <string_view>
#include <vector>

#include "bichrome.h"
#include "random_draws.h"

namespace families {

using Coords = std::vector<std::pair<int64_t, int64_t>>;

inline PointSet numbered(const Coords& coords) {
    PointSet set;
    set.reserve(coords.size());
    for (const auto& [x, y] : coords) set.push_back({x, y, static_cast<int64_t>(set.size())});
    return set;
}

// Places the k-th given point of each set where the solver's fixed shuffle (MT19937 seed 0,
// the first set's order drawn before the second's) will make it arrive k-th.
inline Instance in_arrival_order(const Coords& a, const Coords& b) {
    std::mt19937 engine(0);
    const auto order = [&](size_t n) {
        std::vector<uint32_t> o(n);
        std::iota(o.begin(), o.end(), 0u);
        shuffle(engine, o);
        return o;
    };
    const std::vector<uint32_t> order_a = order(a.size()), order_b = order(b.size());
    Coords first(a.size()), second(b.size());
    for (size_t k = 0; k < a.size(); ++k) first[order_a[k]] = a[k];
    for (size_t k = 0; k < b.size(); ++k) second[order_b[k]] = b[k];
    return {numbered(first), numbered(second)};
}

// Every round improves: pair k sits alone at a site of a coarse lattice, its two points
// n - k apart, and arrives in round k, so every round finds a closer pair.
inline Instance every_round_improves(size_t n) {
    const int64_t side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int64_t spacing = 1'900'000'000 / side;
    Coords a, b;
    for (size_t k = 0; k < n; ++k) {
        const int64_t x = -950'000'000 + spacing * (static_cast<int64_t>(k) % side);
        const int64_t y = -950'000'000 + spacing * (static_cast<int64_t>(k) / side);
        a.emplace_back(x, y);
        b.emplace_back(x, y + static_cast<int64_t>(n - k));
    }
    return in_arrival_order(a, b);
}

// Keys flooding one probing cluster: after a first pair at distance 1 (arriving first)
// the cell side is 1, and every other point's cell key falls, under the 64-bit mix that
// the old grid's table used, into one run of 512 of its 2^18 slots.
inline Instance flood(size_t n) {
    const auto bucket = [](uint64_t key) {
        uint64_t h = key >> 3;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ULL;
        h ^= h >> 33;
        return ((h << 3) | (key & 7)) & ((1u << 18) - 1);
    };
    std::mt19937_64 engine(7);
    Coords points;
    while (points.size() < 2 * n - 2) {
        const int64_t x = draw(engine, int64_t{-999'999'999}, int64_t{999'999'999});
        const int64_t y = draw(engine, int64_t{-999'999'999}, int64_t{999'999'999});
        if (bucket(get_hash({x, y})) < 512 && !(x == 0 && y == 0) && !(x == 1 && y == 0)) points.emplace_back(x, y);
    }
    Coords a{{0, 0}}, b{{1, 0}};
    for (size_t k = 0; k < points.size(); ++k) (k % 2 == 0 ? a : b).push_back(points[k]);
    return in_arrival_order(a, b);
}

// A line plus an outlier: the first set on a horizontal line with one point far off it,
// the second set on a parallel line 3 above, shifted by half a step.
inline Instance line_and_outlier(size_t n) {
    Coords a, b;
    for (size_t k = 0; k < n; ++k) {
        const int64_t x = -500'000'000 + 10 * static_cast<int64_t>(k);
        a.emplace_back(x, k == n / 2 ? 1'000'000 : 0);
        b.emplace_back(x + 5, 3);
    }
    return {numbered(a), numbered(b)};
}

// Two parallel lines along the direction (300, 700), about 45 apart.
inline Instance lines_at_an_angle(size_t n) {
    Coords a, b;
    for (size_t k = 0; k < n; ++k) {
        const int64_t t = static_cast<int64_t>(k) - static_cast<int64_t>(n / 2);
        a.emplace_back(300 * t, 700 * t);
        b.emplace_back(300 * t + 200, 700 * t + 340);
    }
    return {numbered(a), numbered(b)};
}

// Rings of lattice points around coinciding points: the first set copies of a few
// centres, the second set copies of the 20 lattice points at distance 25 around them.
inline Instance rings(size_t n) {
    Coords ring;
    for (int64_t x = -25; x <= 25; ++x) {
        for (int64_t y = -25; y <= 25; ++y) {
            if (x * x + y * y == 625) ring.emplace_back(x, y);
        }
    }
    std::mt19937_64 engine(11);
    Coords a, b;
    for (size_t k = 0; k < n; ++k) {
        const int64_t centre = 1000 * draw(engine, int64_t{0}, int64_t{99});
        a.emplace_back(centre, 0);
        const auto& [dx, dy] = ring[draw(engine, size_t{0}, ring.size() - 1)];
        b.emplace_back(1000 * draw(engine, int64_t{0}, int64_t{99}) + dx, dy);
    }
    return {numbered(a), numbered(b)};
}

// One Archimedean spiral, points about 100 apart along it, alternating between the sets.
inline Instance spiral(size_t n) {
    Coords a, b;
    for (size_t k = 0; k < 2 * n; ++k) {
        const double theta = std::sqrt(static_cast<double>(k) * 20.0);
        const double r = 1000.0 * theta;
        (k % 2 == 0 ? a : b).emplace_back(std::llround(r * std::cos(theta)), std::llround(r * std::sin(theta)));
    }
    return {numbered(a), numbered(b)};
}

// Two parabolas y = x^2 / 2000 and the same lifted by 7 and shifted by 5.
inline Instance parabolas(size_t n) {
    Coords a, b;
    for (size_t k = 0; k < n; ++k) {
        const int64_t x = 10 * (static_cast<int64_t>(k) - static_cast<int64_t>(n / 2));
        a.emplace_back(x, x * x / 2000);
        b.emplace_back(x + 5, (x + 5) * (x + 5) / 2000 + 7);
    }
    return {numbered(a), numbered(b)};
}

struct Family {
    std::string_view name;
    Instance (*make)(size_t n);
};

inline constexpr Family all[] = {
    {"every_round_improves", every_round_improves},
    {"flood", flood},
    {"line_and_outlier", line_and_outlier},
    {"lines_at_an_angle", lines_at_an_angle},
    {"rings", rings},
    {"spiral", spiral},
    {"parabolas", parabolas},
};

}  // namespace families
