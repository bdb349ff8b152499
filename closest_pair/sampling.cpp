// Randomized closest pair over seeded MT19937 draws (seed 12345, a fresh engine per call):
// solve_random, the closest of 10^7 sampled pairs (exhaustive below 10^7 pairs), and
// solve_random_2, 1,000 descents from random pairs (docs/closest-pair.md). Cost:
// O(min(|A|·|B|, 10^7)) and O(1,000 · steps · (|A| + |B|)). Verified against a plain replay
// of the draws and hand-worked descents; tools/compare sets both beside the exact solvers.
#include <random>

#include "bichrome.h"
#include "random_draws.h"

namespace {

constexpr uint64_t sampled_pairs = 10'000'000;
constexpr int restarts = 1'000;
constexpr std::mt19937::result_type seed = 12345;

// A uniform position of `set` (not empty); takes an engine output even for one point.
int64_t random_position(std::mt19937& engine, const PointSet& set) {
    return draw(engine, int64_t{0}, static_cast<int64_t>(set.size()) - 1);
}

// Position of the point of `set` nearest to `p`; the lowest position among equals.
size_t nearest(const PointSet& set, const Point& p) {
    size_t best = 0;
    int64_t best_distance = dist2(set[0], p);
    for (size_t k = 1; k < set.size(); ++k) {
        const int64_t d = dist2(set[k], p);
        if (d < best_distance) {
            best_distance = d;
            best = k;
        }
    }
    return best;
}

}  // namespace

PointPair solve_random(PointSet first, PointSet second) {
    const uint64_t pairs = static_cast<uint64_t>(first.size()) * static_cast<uint64_t>(second.size());
    if (pairs < sampled_pairs) {
        return solve_slow(std::move(first), std::move(second));
    }
    std::mt19937 engine(seed);
    // Each pair is drawn `ahead` iterations before it is compared and its points are fetched
    // meanwhile, so that cache misses on large sets overlap the draws. Pairs are still drawn
    // i before j, and compared in the order drawn.
    // The bounds are held in locals so that the draws' divisors are worked out once.
    constexpr uint64_t ahead = 8;
    const Point* const a_points = first.data();
    const Point* const b_points = second.data();
    const int64_t last_a = static_cast<int64_t>(first.size()) - 1;
    const int64_t last_b = static_cast<int64_t>(second.size()) - 1;
    std::pair<int64_t, int64_t> queue[ahead];
    const auto draw_pair = [&](std::pair<int64_t, int64_t>& pair) {
        pair.first = draw(engine, int64_t{0}, last_a);
        pair.second = draw(engine, int64_t{0}, last_b);
        __builtin_prefetch(a_points + pair.first);
        __builtin_prefetch(b_points + pair.second);
    };
    for (auto& pair : queue) {
        draw_pair(pair);
    }
    PointPair best{a_points[queue[0].first], b_points[queue[0].second]};
    int64_t best_distance = dist2(best.first, best.second);
    draw_pair(queue[0]);
    for (uint64_t t = 1; t < sampled_pairs; ++t) {
        std::pair<int64_t, int64_t>& pair = queue[t % ahead];
        const Point& a = a_points[pair.first];
        const Point& b = b_points[pair.second];
        const int64_t d = dist2(a, b);
        if (d < best_distance) {
            best_distance = d;
            best = {a, b};
        }
        if (t + ahead < sampled_pairs) {
            draw_pair(pair);
        }
    }
    return best;
}

// Only pairs reached by a strict improvement are candidates. When no restart improves on
// its starting pair (always so with one point in each set), the answer is the closest
// starting pair, the earliest drawn among equals.
PointPair solve_random_2(PointSet first, PointSet second) {
    std::mt19937 engine(seed);
    std::optional<PointPair> best;
    int64_t best_distance = 0;
    std::optional<PointPair> best_start;
    int64_t best_start_distance = 0;
    for (int r = 0; r < restarts; ++r) {
        size_t i = static_cast<size_t>(random_position(engine, first));
        size_t j = static_cast<size_t>(random_position(engine, second));
        int64_t current = dist2(first[i], second[j]);
        if (!best_start || current < best_start_distance) {
            best_start = PointPair{first[i], second[j]};
            best_start_distance = current;
        }
        while (true) {
            const size_t j_next = nearest(second, first[i]);
            const size_t i_next = nearest(first, second[j_next]);
            const int64_t next = dist2(first[i_next], second[j_next]);
            if (!(next < current)) {
                break;
            }
            i = i_next;
            j = j_next;
            current = next;
            if (!best || next < best_distance) {
                best = PointPair{first[i], second[j]};
                best_distance = next;
            }
        }
    }
    return best ? *best : *best_start;
}
