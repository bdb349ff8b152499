// The pair of the randomized incremental grid (MT19937 seed 0, one point of each set per
// round, cell order among equally near points), found without running the grid: one
// static tree over both sets' places gives the least distance, the first step that meets
// it and, when that step's newcomer has several partners, the radius of its round.
// Cost: O(N) reading, sort and build, one pass of leaf scans and bounded searches (a
// second over earlier arrivals on a tie). Verified against the plain grid and the
// exhaustive solver. Why it is the grid's pair: docs/closest-pair.md.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

#include "bichrome.h"
#include "large_block.h"
#include "point_reader.h"
#include "random_draws.h"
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

// The arrival ranks of both sets' points (the shuffles of MT19937 seed 0, the first set's
// drawn first), drawn only when a tie or a repeated point needs them.
class Ranks {
public:
    Ranks(uint32_t n, uint32_t m) : sizes_{n, m} {}

    bool known() const { return block_ != nullptr; }
    uint32_t of(uint32_t set, uint32_t index) const { return ranks_[set][index]; }

    void draw() {
        if (known()) return;
        // One block: the ranks of each set, and room to shuffle the larger set's positions.
        const size_t larger = std::max(sizes_[0], sizes_[1]);
        block_ = allocate((size_t{sizes_[0]} + sizes_[1] + larger) * sizeof(uint32_t));
        ranks_[0] = static_cast<uint32_t*>(block_.get());
        ranks_[1] = ranks_[0] + sizes_[0];
        uint32_t* const order = ranks_[1] + sizes_[1];
        std::mt19937 engine(0);
        for (int set = 0; set < 2; ++set) {
            std::iota(order, order + sizes_[set], 0u);
            shuffle(engine, order, sizes_[set]);
            for (uint32_t rank = 0; rank < sizes_[set]; ++rank) ranks_[set][order[rank]] = rank;
        }
    }

private:
    uint32_t sizes_[2];
    Block block_;
    uint32_t* ranks_[2] = {nullptr, nullptr};
};

// The step of an incremental search that meets the pair (first-set place a, second-set
// place b): 2j for the first-set point of round j, 2k + 1 for the second-set point of
// round k, the later of the two arriving.
template <class Place>
uint64_t step_of(const Ranks& ranks, const Place& a, const Place& b) {
    const uint64_t j = ranks.of(0, a.index()), k = ranks.of(1, b.index());
    return j > k ? 2 * j : 2 * k + 1;
}

// Coinciding points of one set become one place, the first of them to arrive (sorted
// places, equal coordinates together); returns the number of places kept.
template <class Place>
uint32_t keep_first_arrivals(Place* places, uint32_t count, Ranks& ranks) {
    uint32_t kept = 0;
    for (uint32_t i = 0; i < count;) {
        uint32_t j = i + 1;
        while (j < count && places[j].x == places[i].x && places[j].y == places[i].y) ++j;
        if (j - i > 2 || (j - i == 2 && places[i].set() == places[i + 1].set())) {
            ranks.draw();
            Place first[2];
            bool seen[2] = {false, false};
            for (uint32_t k = i; k < j; ++k) {
                const Place& p = places[k];
                if (!seen[p.set()] || ranks.of(p.set(), p.index()) < ranks.of(p.set(), first[p.set()].index())) {
                    first[p.set()] = p;
                    seen[p.set()] = true;
                }
            }
            for (uint32_t set = 0; set < 2; ++set) {
                if (seen[set]) places[kept++] = first[set];
            }
        } else {
            while (i < j) places[kept++] = places[i++];
        }
        i = j;
    }
    return kept;
}

// The grid's pair as places (first set, second set), or none: the newcomer of the first
// step that meets a pair at the least distance D, and among its partners at D (the other
// set's points already filed) the first in cell order, the cells taken at the radius of
// that round's start.
// The places come sorted in Z-order and moved by minus `origin`.
template <class T>
std::optional<std::pair<Site<typename T::Coord>, Site<typename T::Coord>>> grid_pair(
    Site<typename T::Coord>* places, uint32_t count, const typename T::Coord (&origin)[2], Ranks& ranks) {
    using Place = Site<typename T::Coord>;
    const auto restored = [&](Place p) {
        p.x += origin[0];
        p.y += origin[1];
        return p;
    };
    SiteTree<T> tree(places, keep_first_arrivals(places, count, ranks));
    const typename T::Dist start = static_cast<uint64_t>(max_value);
    // The first tie makes the ranks known; from then on the earlier step wins.
    uint32_t stepped[2] = {0, 0};  // the tags of the pair whose step is known
    uint64_t best_step = UINT64_MAX;
    const auto best = tree.closest(start - 1, [&](auto& best, const Place& a, const Place& b) {
        ranks.draw();
        if (best_step == UINT64_MAX || best.first.tag != stepped[0] || best.second.tag != stepped[1]) {
            best_step = step_of(ranks, best.first, best.second);
        }
        const uint64_t step = step_of(ranks, a, b);
        if (step < best_step) {
            best.first = a;
            best.second = b;
            best_step = step;
        }
        stepped[0] = best.first.tag;
        stepped[1] = best.second.tag;
    });
    if (!best.found) {
        return std::nullopt;
    }
    if (!ranks.known()) {
        return std::pair(restored(best.first), restored(best.second));  // the only pair at D, between single points
    }
    const uint64_t step = step_of(ranks, best.first, best.second);
    const uint32_t round = static_cast<uint32_t>(step / 2);
    const bool first_moves = step % 2 == 0;
    // A first-set newcomer sees the second set's earlier arrivals, a second-set one also
    // the first set's point of the same round.
    const Place newcomer = first_moves ? best.first : best.second;
    const uint32_t other = first_moves ? 1 : 0, limit = first_moves ? round : round + 1;
    std::vector<Place> partners;
    for (uint32_t i = 0; i < tree.size(); ++i) {
        const Place& p = tree[i];
        if (p.set() == other && distance2<T>(p, newcomer) == best.distance && ranks.of(other, p.index()) < limit) {
            partners.push_back(p);
        }
    }
    Place chosen = partners.front();
    if (partners.size() > 1) {
        tree.keep_if([&](const Place& p) { return ranks.of(p.set(), p.index()) < round; });
        const auto before = tree.closest(start - 1, [](auto&, const Place&, const Place&) {});
        const int64_t radius2 = before.found ? static_cast<int64_t>(before.distance) : max_value;
        const auto order = [&](const Place& p) {
            const Place at = restored(p);
            return std::tuple(get_cell({T::value(at.x), T::value(at.y), 0}, radius2), ranks.of(other, p.index()));
        };
        for (const Place& p : partners) {
            if (order(p) < order(chosen)) chosen = p;
        }
    }
    return first_moves ? std::pair(restored(newcomer), restored(chosen)) : std::pair(restored(chosen), restored(newcomer));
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
    std::optional<PointPair> solve() {
        return narrow_ ? solve<Narrow>() : solve<Wide>();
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
    std::optional<PointPair> solve() {
        using Place = Site<typename T::Coord>;
        const typename T::Coord origin[2] = {T::coord(least_[0]), T::coord(least_[1])};
        const size_t bytes = size_t{count_} * sizeof(Place);
        Place* spare = narrow_ && bytes * 2 >= large_block ? sites<T>() + count_ : nullptr;
        Place* const places = z_sort<T>(sites<T>(), count_, origin, spare);
        if (places == spare) release(storage_.get(), bytes);
        const auto pair = grid_pair<T>(places, count_, origin, ranks_);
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
    if (first.empty() || second.empty()) {
        return std::nullopt;
    }
    GridInput input(static_cast<int64_t>(first.size()), static_cast<int64_t>(second.size()));
    for (uint32_t set = 0; set < 2; ++set) {
        const PointSet& points = set == 0 ? first : second;
        for (uint32_t i = 0; i < points.size(); ++i) input.point(set, i, points[i].x, points[i].y);
    }
    const std::optional<PointPair> pair = input.solve();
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
    return {{sizes[0], sizes[1]}, sink.input->solve()};
}
