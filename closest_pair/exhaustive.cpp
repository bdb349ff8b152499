// Exhaustive baselines: try every cross pair, first set outer, second set inner, and
// keep the first pair met among the closest (strict comparison). O(|A|·|B|) time,
// O(1) extra memory. They are the exact references the other solvers are checked against.
#include "bichrome.h"

// Differences, sums and absolute values wrap modulo 2^64 instead of overflowing; inside
// the tool's coordinate range (|x|, |y| <= 10^9) nothing wraps.
int64_t manhattan(const Point& p, const Point& q) {
    const uint64_t dx = static_cast<uint64_t>(p.x) - static_cast<uint64_t>(q.x);
    const uint64_t dy = static_cast<uint64_t>(p.y) - static_cast<uint64_t>(q.y);
    const uint64_t ax = static_cast<int64_t>(dx) < 0 ? 0 - dx : dx;
    const uint64_t ay = static_cast<int64_t>(dy) < 0 ? 0 - dy : dy;
    return static_cast<int64_t>(ax + ay);
}

template <int64_t (*distance)(const Point&, const Point&)>
static PointPair closest_by(const PointSet& first, const PointSet& second) {
    PointPair best{first[0], second[0]};
    int64_t best_distance = distance(best.first, best.second);
    for (const Point& a : first) {
        for (const Point& b : second) {
            const int64_t d = distance(a, b);
            if (d < best_distance) {
                best_distance = d;
                best = {a, b};
            }
        }
    }
    return best;
}

PointPair solve_slow(PointSet first, PointSet second) {
    return closest_by<dist2>(first, second);
}

PointPair solve_slow_manhattan(PointSet first, PointSet second) {
    return closest_by<manhattan>(first, second);
}
