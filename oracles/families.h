// Instance families built to slow a closest-pair solver down, n points per set, each
// family fixed by its size, all coordinates within 10^9 but for one in `late_wide`: the
// unit tests check the grid solver's pair on them at small sizes and the benchmark times
// them at 100k + 100k and 1M + 1M (family_gen writes one). Built from the descriptions of
// the attacks; `flood` aims at the open-addressing table that the grid solver once had,
// the caterpillars and power-of-two lattices at the Z-order tree (coordinates offset by
// 10^9, as the tree keeps them).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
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

// Two parabolas y = x^2 / d and the same lifted by 7 and shifted by 5, d = 2000 or more,
// so that y stays within 10^9.
inline Instance parabolas(size_t n) {
    const int64_t half = static_cast<int64_t>(n / 2), d = std::max<int64_t>(2000, 100 * half * half / 1'000'000'000 + 1);
    Coords a, b;
    for (size_t k = 0; k < n; ++k) {
        const int64_t x = 10 * (static_cast<int64_t>(k) - half);
        a.emplace_back(x, x * x / d);
        b.emplace_back(x + 5, (x + 5) * (x + 5) / d + 7);
    }
    return {numbered(a), numbered(b)};
}

// Side of the square lattice that holds `count` sites.
inline int64_t lattice_side(size_t count) {
    return std::max<int64_t>(1, static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(count)))));
}

// A tied minimum with a costly radius: the second-set point arriving in round n/2 has four
// first-set points at distance 1, the only pairs that close. Before that round one
// first-set point lies 10^6 from a second-set point and every other early one far away,
// while the late first-set points surround the early second-set points at squared
// distance 2: a search for the radius of that round that prunes by distance alone, not
// by arrival, visits them all.
inline Instance tied_minimum(size_t n) {
    const size_t half = n / 2;
    const int64_t side = lattice_side(n);
    const auto site = [side](size_t k, int64_t x0, int64_t y0) {
        return std::pair{x0 + 2 * (static_cast<int64_t>(k) % side), y0 + 2 * (static_cast<int64_t>(k) / side)};
    };
    const int64_t centre = 500'000'000;
    Coords a, b;
    for (size_t j = 0; j < n; ++j) {
        if (j < 4) {
            const int64_t dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
            a.emplace_back(centre + dx[j], centre + dy[j]);
        } else if (j < half) {
            a.push_back(j == 4 ? std::pair<int64_t, int64_t>{0, -1'000'000} : site(j, -900'000'000, -900'000'000));
        } else {
            const auto [x, y] = site(j - half, 0, 0);
            a.emplace_back(x + 1, y + 1);
        }
    }
    for (size_t k = 0; k < n; ++k) {
        b.push_back(k < half ? site(k, 0, 0) : k == half ? std::pair{centre, centre} : site(k, -500'000'000, 500'000'000));
    }
    return in_arrival_order(a, b);
}

// Caterpillars in the Z-order: groups of 33 places in an aligned cell (8 x 8, or 16 x 16
// with `spacing` 2) and single places, each differing from the group's cell in one bit of
// the Z-key above it (40 of them, 38 in the larger cell), alternately of the first and the
// second set. Returns the coordinates of each set.
inline std::pair<Coords, Coords> caterpillar_coords(size_t n, int64_t spacing) {
    constexpr int64_t offset = 1'000'000'000, block = int64_t{1} << 23, blocks = 2 * offset / block;
    const int64_t first_bit = spacing == 1 ? 6 : 8;  // x bit i is key bit 2i + 1, y bit i key bit 2i
    const int64_t group_size = 33 + (46 - first_bit);
    Coords sets[2];
    for (size_t p = 0; p < 2 * n; ++p) {
        const int64_t group = static_cast<int64_t>(p) / group_size, member = static_cast<int64_t>(p) % group_size;
        int64_t x = block * (group % blocks), y = block * (group / blocks);
        if (member < 33) {
            x += spacing * (member % 8);
            y += spacing * (member / 8);
        } else {
            const int64_t key_bit = first_bit + (member - 33);
            (key_bit % 2 == 1 ? x : y) += int64_t{1} << (key_bit / 2);
        }
        sets[p % 2].emplace_back(x - offset, y - offset);
    }
    return {sets[0], sets[1]};
}

inline Instance caterpillar(size_t n) {
    const auto [a, b] = caterpillar_coords(n, 1);
    return {numbered(a), numbered(b)};
}

// Caterpillars with a late tie: the groups' places 2 apart, and the second-set point of
// the last round with two first-set points at distance 1, the only pairs that close.
inline Instance caterpillar_late_tie(size_t n) {
    if (n < 3) return caterpillar(n);
    auto [a, b] = caterpillar_coords(n, 2);
    a.resize(n - 2);
    b.resize(n - 1);
    const int64_t corner = 999'999'990;
    a.emplace_back(corner - 1, corner);
    a.emplace_back(corner + 1, corner);
    b.emplace_back(corner, corner);
    return in_arrival_order(a, b);
}

// Two horizontal lines 10 apart, the points of each 2 apart, the second set's halfway
// between the first's: every second-set point has two partners at the least distance.
inline Instance lines_10_apart(size_t n) {
    Coords a, b;
    for (size_t k = 0; k < n; ++k) {
        const int64_t x = 2 * static_cast<int64_t>(k) - static_cast<int64_t>(n);
        a.emplace_back(x, 0);
        b.emplace_back(x + 1, 10);
    }
    return {numbered(a), numbered(b)};
}

// A lattice of side 512 (aligned with the tree's cells), the first set on its sites, the
// second set halfway along the rows: two partners each, on the cells' borders.
inline Instance power_of_two_lattice(size_t n) {
    const int64_t side = lattice_side(n);
    Coords a, b;
    for (size_t k = 0; k < n; ++k) {
        const int64_t x = 512 * (static_cast<int64_t>(k) % side), y = 512 * (static_cast<int64_t>(k) / side);
        a.emplace_back(x, y);
        b.emplace_back(x + 256, y);
    }
    return {numbered(a), numbered(b)};
}

// The first set on a lattice of side 512, the second set at the centres of its squares:
// four partners each.
inline Instance lattice_centres(size_t n) {
    const int64_t side = lattice_side(n);
    Coords a, b;
    for (size_t k = 0; k < n; ++k) {
        const int64_t x = 512 * (static_cast<int64_t>(k) % side), y = 512 * (static_cast<int64_t>(k) / side);
        a.emplace_back(x, y);
        b.emplace_back(x + 256, y + 256);
    }
    return {numbered(a), numbered(b)};
}

// Uniform points in [-10^8, 10^8]^2 but for the very last value read: the second set's
// last y, 2 * 10^9, beyond the coordinate range.
inline Instance late_wide(size_t n) {
    std::mt19937_64 engine(13);
    Coords a, b;
    for (Coords* set : {&a, &b}) {
        for (size_t k = 0; k < n; ++k) {
            const int64_t x = draw(engine, int64_t{-100'000'000}, int64_t{100'000'000});
            set->emplace_back(x, draw(engine, int64_t{-100'000'000}, int64_t{100'000'000}));
        }
    }
    if (n > 0) b.back().second = 2'000'000'000;
    return {numbered(a), numbered(b)};
}

// A ring around a crowd: the first set on a circle of radius 0.999 * 10^9, the second set
// in a 1000 x 1000 square at its centre. Every crowd point is nearly as far from the whole
// ring, so a search outward from each point, bounded by the best distance, sees it all.
inline Coords circle(size_t n) {
    Coords ring;
    for (size_t k = 0; k < n; ++k) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
        ring.emplace_back(std::llround(999'000'000 * std::cos(angle)), std::llround(999'000'000 * std::sin(angle)));
    }
    return ring;
}

inline Coords centre_crowd(size_t n) {
    std::mt19937_64 engine(17);
    Coords crowd;
    for (size_t k = 0; k < n; ++k) {
        const int64_t x = draw(engine, int64_t{-500}, int64_t{499});
        crowd.emplace_back(x, draw(engine, int64_t{-500}, int64_t{499}));
    }
    return crowd;
}

inline Instance ring(size_t n) { return {numbered(circle(n)), numbered(centre_crowd(n))}; }

// The ring with a late trio at (-10^9, -10^9): the second set's last arrival with two
// first-set points at distance 1, the only pairs that close. The tie sends the search back
// over every earlier arrival, the ring and its crowd.
inline Instance ring_late_trio(size_t n) {
    if (n < 3) return ring(n);
    Coords a = circle(n - 2), b = centre_crowd(n - 1);
    const int64_t corner = -1'000'000'000;
    a.emplace_back(corner + 1, corner);
    a.emplace_back(corner, corner + 1);
    b.emplace_back(corner, corner);
    return in_arrival_order(a, b);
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
    {"tied_minimum", tied_minimum},
    {"caterpillar", caterpillar},
    {"caterpillar_late_tie", caterpillar_late_tie},
    {"lines_10_apart", lines_10_apart},
    {"power_of_two_lattice", power_of_two_lattice},
    {"lattice_centres", lattice_centres},
    {"late_wide", late_wide},
    {"ring", ring},
    {"ring_late_trio", ring_late_trio},
};

}  // namespace families
