// The grid-hash method written out as plainly as possible, the oracle that the solver's
// pair (indices included) is checked against by the unit tests and, on the benchmark's
// instances, by grid_check.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <unordered_map>
#include <vector>

#include "bichrome.h"
#include "random_draws.h"

// The method written out as plainly as possible: an unordered_map of position lists per
// grid, every search over the 3 x 3 cells, a full rebuild after every improving round,
// and no early stop.
class ReferenceGrid {
public:
    // Files the point under its cell at the current radius, so points added after a rebuild share
    // the grid that rebuild chose; before any rebuild the radius is max_value.
    void add_point(const Point& p) {
        cells_[key(p)].push_back(static_cast<int64_t>(points_.size()));
        points_.push_back(p);
    }

    // Looks only at the 3 x 3 block of cells around p's cell and keeps a point only when it is
    // strictly closer than radius2_, so the result is empty when nothing lies within that bound.
    // On equal distances the first point met wins, in dx, dy order and then in insertion order
    // within a cell.
    std::optional<Point> find_nearest(const Point& p) const {
        int64_t bound = radius2_;
        std::optional<Point> result;
        const auto [cx, cy] = cell(p, radius2_);
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                // Unsigned arithmetic lets cx - 1 wrap instead of overflowing a signed value, and
                // the packing below matches key(), so neighbour keys are formed exactly as stored
                // keys are.
                const uint64_t x = static_cast<uint64_t>(cx) + static_cast<uint64_t>(dx);
                const uint64_t y = static_cast<uint64_t>(cy) + static_cast<uint64_t>(dy);
                const auto it = cells_.find(x * static_cast<uint64_t>(max_value) + y);
                if (it == cells_.end()) continue;
                for (int64_t position : it->second) {
                    const int64_t d = dist2(points_[position], p);
                    if (d < bound) {
                        bound = d;
                        result = points_[position];
                    }
                }
            }
        }
        return result;
    }

    // Rebucketing every point at the new side is what keeps the 3 x 3 search complete: cells are
    // at least one side wide and indices grow with the coordinate, so two points closer than the
    // side differ by at most one cell on each axis.
    void rebuild(int64_t radius2) {
        radius2_ = radius2;
        cells_.clear();
        for (size_t k = 0; k < points_.size(); ++k) cells_[key(points_[k])].push_back(static_cast<int64_t>(k));
    }

private:
    static std::pair<int64_t, int64_t> cell(const Point& p, int64_t radius2) {
        // A radius of 0, as when two points coincide, falls back to side 1 so the division below
        // never divides by zero.
        const long double side = std::sqrt(static_cast<long double>(radius2 <= 0 ? 1 : radius2));
        return {static_cast<int64_t>(static_cast<long double>(static_cast<double>(p.x)) / side),
                static_cast<int64_t>(static_cast<long double>(static_cast<double>(p.y)) / side)};
    }

    uint64_t key(const Point& p) const {
        const auto [cx, cy] = cell(p, radius2_);
        return static_cast<uint64_t>(cx) * static_cast<uint64_t>(max_value) + static_cast<uint64_t>(cy);
    }

    std::unordered_map<uint64_t, std::vector<int64_t>> cells_;
    std::vector<Point> points_;
    int64_t radius2_ = max_value;
};

// Both sets are taken by value and shuffled by one MT19937 seeded 0, the first set drawn before
// the second, so arrivals follow the order that in_arrival_order plans for.
inline std::optional<PointPair> reference_solve(PointSet a, PointSet b) {
    std::mt19937 engine(0);
    shuffle(engine, a);
    shuffle(engine, b);
    ReferenceGrid grid_a, grid_b;
    int64_t best = max_value;
    std::optional<PointPair> best_pair;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        bool improved = false;
        if (i < a.size()) {
            grid_a.add_point(a[i]);
            const auto q = grid_b.find_nearest(a[i]);
            // The strict comparison keeps the earlier pair on a tie.
            if (q && dist2(a[i], *q) < best) {
                best = dist2(a[i], *q);
                best_pair = PointPair{a[i], *q};
                improved = true;
            }
        }
        if (i < b.size()) {
            grid_b.add_point(b[i]);
            // grid_a already holds a[i], so the pair (a[i], b[i]) can be found in round i itself.
            const auto p = grid_a.find_nearest(b[i]);
            if (p && dist2(*p, b[i]) < best) {
                best = dist2(*p, b[i]);
                best_pair = PointPair{*p, b[i]};
                improved = true;
            }
        }
        // Both grids are rebuilt at most once per round, even when both lookups improved.
        if (improved) {
            grid_a.rebuild(best);
            grid_b.rebuild(best);
        }
    }
    return best_pair;
}
