// The pair of the randomized incremental grid (MT19937 seed 0, one point of each set per
// round, cell order among equally near points), found without running the grid: the
// points are read straight into places, sorted in Z-order, and grid_pair.h finds the pair
// with a static tree over them, or their Delaunay triangulation where the tree's searches
// would grow quadratic. Cost: O(N) reading and sort, O(N) tree searches within a budget,
// O(N log N) in the worst case. Verified against the plain grid and the exhaustive solver.
// Why it is the grid's pair: docs/closest-pair.md.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <new>
#include <vector>

#include "bichrome.h"
#include "grid_pair.h"
#include "large_block.h"
#include "point_reader.h"
#include "site_tree.h"

namespace {

// The cell side for a squared radius: sqrt in extended precision; radii of 0 or less
// count as 1 for the side only.
long double cell_side(int64_t radius2) { return std::sqrt(static_cast<long double>(radius2 > 0 ? radius2 : 1)); }

// Truncates toward zero. The side is at least 1 and a coordinate rounds to at most 2^63
// in magnitude, so only +2^63 itself (coordinates within 512 of INT64_MAX over a side
// of 1) lies outside the 64-bit range; it is clamped.
int64_t cell_index(int64_t coordinate, long double side) {
    const long double q = static_cast<long double>(static_cast<double>(coordinate)) / side;
    return q >= 0x1p63L ? INT64_MAX : static_cast<int64_t>(q);
}

// The points of both sets as places, narrow until a coordinate beyond 10^9 comes. Room for
// all of them as wide places, or twice as narrow ones, is taken at once (pages never
// touched cost no memory): the narrow places widen in place, from the last down, with no
// second copy, and large narrow ones are sorted into the second half.
class GridInput {
public:
    static constexpr size_t room = std::max(sizeof(Site<Wide::Coord>), 2 * sizeof(Site<Narrow::Coord>));

    GridInput(int64_t n, int64_t m)
        : sizes_{static_cast<uint32_t>(checked(n)), static_cast<uint32_t>(checked(m))},
          storage_(allocate((size_t{sizes_[0]} + sizes_[1]) * room)),
          ranks_(sizes_[0], sizes_[1]) {}

    void point(uint32_t set, uint32_t index, int64_t x, int64_t y) {
        least_[0] = std::min(least_[0], x);
        least_[1] = std::min(least_[1], y);
        if (narrow_ && Narrow::fits(x) && Narrow::fits(y)) {
            sites<Narrow>()[count_++] = {Narrow::coord(x), Narrow::coord(y), Site<uint32_t>::tag_of(index, set)};
            return;
        }
        if (narrow_) {
            for (uint32_t i = count_; i-- > 0;) {
                const Site<uint32_t> p = sites<Narrow>()[i];
                void* at = static_cast<unsigned char*>(storage_.get()) + i * sizeof(Site<uint64_t>);
                new (at) Site<uint64_t>{Wide::coord(Narrow::value(p.x)), Wide::coord(Narrow::value(p.y)), p.tag};
            }
            narrow_ = false;
        }
        sites<Wide>()[count_++] = {Wide::coord(x), Wide::coord(y), Site<uint64_t>::tag_of(index, set)};
    }

    uint32_t size(int set) const { return sizes_[set]; }

    // The grid's pair, each point with its position in its set as `index`.
    std::optional<PointPair> solve(uint64_t budget) {
        return narrow_ ? solve<Narrow>(budget) : solve<Wide>(budget);
    }

private:
    static int64_t checked(int64_t count) {
        if (count >= (int64_t{1} << 31)) {
            throw std::bad_alloc();  // positions are 31-bit; far beyond any memory anyway
        }
        return std::max<int64_t>(count, 0);
    }

    template <class T>
    Site<typename T::Coord>* sites() {
        return std::launder(static_cast<Site<typename T::Coord>*>(storage_.get()));
    }

    // Sorts the places; large narrow ones go to the room reserved for widening them, and
    // the memory they leave is given back.
    template <class T>
    std::optional<PointPair> solve(uint64_t budget) {
        using Place = Site<typename T::Coord>;
        const typename T::Coord origin[2] = {T::coord(least_[0]), T::coord(least_[1])};
        const size_t bytes = size_t{count_} * sizeof(Place);
        Place* spare = narrow_ && bytes * 2 >= large_block ? sites<T>() + count_ : nullptr;
        Place* const places = z_sort<T>(sites<T>(), count_, origin, spare);
        if (places == spare) release(storage_.get(), bytes);
        const auto pair = grid_pair<T>(places, count_, origin, ranks_, budget);
        if (!pair) {
            return std::nullopt;
        }
        const auto point = [](const Site<typename T::Coord>& p) {
            return Point{T::value(p.x), T::value(p.y), static_cast<int64_t>(p.index())};
        };
        return PointPair{point(pair->first), point(pair->second)};
    }

    uint32_t sizes_[2];
    Block storage_;
    uint32_t count_ = 0;
    bool narrow_ = true;
    int64_t least_[2] = {INT64_MAX, INT64_MAX};  // the least coordinates read
    Ranks ranks_;
};

// Hands the points that the reader reads to the grid's input.
struct GridSink {
    std::optional<GridInput> input;

    void counts(int64_t n, int64_t m) { input.emplace(n, m); }
    void point(int set, int64_t index, int64_t x, int64_t y) {
        input->point(static_cast<uint32_t>(set), static_cast<uint32_t>(index), x, y);
    }
};

}  // namespace

std::pair<int64_t, int64_t> get_cell(const Point& p, int64_t radius2) {
    const long double side = cell_side(radius2);
    return {cell_index(p.x, side), cell_index(p.y, side)};
}

uint64_t get_hash(std::pair<int64_t, int64_t> cell) {
    return static_cast<uint64_t>(cell.first) * static_cast<uint64_t>(max_value) + static_cast<uint64_t>(cell.second);
}

std::optional<PointPair> solve_fast(const PointSet& first, const PointSet& second) {
    return solve_fast_budgeted(first, second, tree_budget);
}

std::optional<PointPair> solve_fast_budgeted(const PointSet& first, const PointSet& second, uint64_t budget) {
    if (first.empty() || second.empty()) {
        return std::nullopt;
    }
    GridInput input(static_cast<int64_t>(first.size()), static_cast<int64_t>(second.size()));
    for (uint32_t set = 0; set < 2; ++set) {
        const PointSet& points = set == 0 ? first : second;
        for (uint32_t i = 0; i < points.size(); ++i) input.point(set, i, points[i].x, points[i].y);
    }
    const std::optional<PointPair> pair = input.solve(budget);
    if (!pair) {
        return std::nullopt;
    }
    return PointPair{first[static_cast<size_t>(pair->first.index)], second[static_cast<size_t>(pair->second.index)]};
}

FastRun read_and_solve_fast(std::FILE* in) {
    GridSink sink;
    read_points(in, sink);
    const size_t sizes[2] = {sink.input->size(0), sink.input->size(1)};
    if (sizes[0] == 0 || sizes[1] == 0) {
        return {{sizes[0], sizes[1]}, std::nullopt};
    }
    return {{sizes[0], sizes[1]}, sink.input->solve(tree_budget)};
}
