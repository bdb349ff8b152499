// KD-tree baseline: reads an instance with the toolkit's reader, builds nanoflann's
// KD-tree on the first set and asks it for the nearest first-set point of every point of
// the second set; prints the least squared distance, recomputed in 64-bit integers for
// the neighbours found. The tree works in doubles (its integer instantiation runs far
// slower in this nanoflann version), which is exact while squared distances stay below
// 2^53. What the grid solver does beyond its reader is measured against this.
#include <nanoflann.hpp>

#include <cstdio>

#include "bichrome.h"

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

}  // namespace

int main() {
    const Instance instance = input_from_console();
    if (instance.first.empty() || instance.second.empty()) {
        std::fputs("kdtree_nearest: a set is empty\n", stderr);
        return 1;
    }
    const Points points{instance.first};
    Tree tree(2, points, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    int64_t best = INT64_MAX;
    for (const Point& q : instance.second) {
        const double query[2] = {static_cast<double>(q.x), static_cast<double>(q.y)};
        uint32_t nearest = 0;
        double distance = 0;
        tree.knnSearch(query, 1, &nearest, &distance);
        best = std::min(best, dist2(instance.first[nearest], q));
    }
    std::printf("%lld\n", static_cast<long long>(best));
    return 0;
}
