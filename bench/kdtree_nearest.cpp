// KD-tree baseline: reads an instance with the toolkit's reader, builds nanoflann's tree on
// the first set and queries it with the second set in Z-order, each query bounded by the
// best squared distance so far; prints the least squared distance (recomputed in 64-bit
// integers). Works in doubles, exact below 2^53 (docs/performance.md). What the grid solver
// does beyond its reader is measured against this.
#include <nanoflann.hpp>

#include <algorithm>
#include <cstdio>

#include "bichrome.h"
#include "morton.h"

namespace {

struct Points {
    const PointSet& set;
    size_t kdtree_get_point_count() const { return set.size(); }
    double kdtree_get_pt(uint32_t i, size_t dim) const {
        return static_cast<double>(dim == 0 ? set[i].x : set[i].y);
    }
    template <class Box>
    bool kdtree_get_bbox(Box&) const {
        return false;
    }
};

using Tree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, Points, double>, Points, 2,
                                                 uint32_t>;

// Whether p comes before q in Z-order (the coordinate holding the highest differing bit
// decides), coordinates clamped into the tool's range.
bool z_less(const Point& p, const Point& q) {
    const auto c = [](int64_t v) { return Narrow::coord(std::clamp(v, -Narrow::limit, Narrow::limit)); };
    const uint32_t dx = c(p.x) ^ c(q.x), dy = c(p.y) ^ c(q.y);
    const bool y_decides = dx < dy && dx < (dx ^ dy);  // y's top differing bit is higher
    return y_decides ? c(p.y) < c(q.y) : c(p.x) < c(q.x);
}

}  // namespace

int main() {
    const Instance instance = input_from_console();
    if (instance.first.empty() || instance.second.empty()) {
        std::fputs("kdtree_nearest: a set is empty\n", stderr);
        return 1;
    }
    const Points points{instance.first};
    Tree tree(2, points, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    PointSet queries = instance.second;
    std::sort(queries.begin(), queries.end(), z_less);
    int64_t best = INT64_MAX;
    for (const Point& q : queries) {
        const double query[2] = {static_cast<double>(q.x), static_cast<double>(q.y)};
        uint32_t nearest = 0;
        double distance = 0;
        nanoflann::KNNResultSet<double, uint32_t> result(1);
        result.init(&nearest, &distance);
        distance = static_cast<double>(best);  // only points closer than the best so far count
        tree.findNeighbors(result, query, nanoflann::SearchParams());
        if (result.size() > 0) {
            best = std::min(best, dist2(instance.first[nearest], q));
            if (best == 0) break;
        }
    }
    std::printf("%lld\n", static_cast<long long>(best));
    return 0;
}
