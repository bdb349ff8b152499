// The pair of the randomized incremental grid, found without running the grid. The grid
// files the points of the two sets in shuffled order (MT19937, seed 0), one of each per
// round, and each newcomer takes the nearest point of the other set's grid within the
// best distance so far, the first in cell order (column, row, arrival) among equally
// near ones. With coordinates within 10^9 every cell key is one cell and a point nearer
// than the radius lies at most one cell away on each axis, so the grid's last improvement
// is the first step in which a pair at the least distance D can meet: its newcomer, and
// among the newcomer's partners at D the first in cell order, the cells taken at the
// radius of that round's start (the least distance among the points that came before).
// One tree over both sets' distinct places gives D with that step, the partners, and the
// radius when partners tie. Cost: a linear sort and build, then per point a leaf scan and,
// near a leaf's border, a bounded tree search; no work per round, no hashing. Beyond 10^9
// the grid's pair is unspecified; a 64-bit instantiation then gives an exactly closest
// pair. Verified against a plain implementation of the grid (identical pair, indices
// included) and the exhaustive solver on seeded instances full of ties and attack shapes.
#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

#include "bichrome.h"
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

// A set's positions in shuffled order: arrival rank r is the point order[r].
std::vector<uint32_t> arrival_order(size_t size, std::mt19937& engine) {
    if (size >= (size_t{1} << 31)) {
        throw std::bad_alloc();  // ranks are 31-bit; far beyond any memory anyway
    }
    std::vector<uint32_t> order(size);
    std::iota(order.begin(), order.end(), 0u);
    shuffle(engine, order);
    return order;
}

template <class T>
using Place = Site<typename T::Coord>;

template <class T>
Place<T> place_of(const Point& p, uint32_t rank, uint32_t set) {
    return {T::coord(p.x), T::coord(p.y), Place<T>::tag_of(rank, set)};
}

// The grid's pair as places (first set, second set) carrying their ranks, or none.
template <class T>
std::optional<std::pair<Place<T>, Place<T>>> grid_pair(std::vector<Place<T>> places) {
    const SiteTree<T> tree(std::move(places));
    const typename T::Dist start = static_cast<uint64_t>(max_value);
    const auto [least, step] = tree.closest(UINT32_MAX, start);
    if (least >= start) {
        return std::nullopt;
    }
    // The newcomer of that step searches the other grid: in its own round a first-set
    // newcomer sees the second set's earlier arrivals, a second-set one also the first
    // set's point of the same round.
    const uint32_t round = static_cast<uint32_t>(step / 2);
    const bool first_moves = step % 2 == 0;
    const Place<T> newcomer = tree.find(first_moves ? 0 : 1, round);
    const std::vector<Place<T>> partners =
        tree.partners(newcomer, least, first_moves ? 1 : 0, first_moves ? round : round + 1);
    Place<T> chosen = partners.front();
    if (partners.size() > 1) {
        const int64_t radius2 = static_cast<int64_t>(tree.closest(round, start).distance);
        const auto order = [&](const Place<T>& p) {
            return std::tuple(get_cell({T::value(p.x), T::value(p.y), 0}, radius2), p.rank());
        };
        for (const Place<T>& p : partners) {
            if (order(p) < order(chosen)) chosen = p;
        }
    }
    return first_moves ? std::pair(newcomer, chosen) : std::pair(chosen, newcomer);
}

template <class T>
std::optional<PointPair> solve(const PointSet& first, const PointSet& second, std::mt19937& engine) {
    const std::vector<uint32_t> order_a = arrival_order(first.size(), engine);
    const std::vector<uint32_t> order_b = arrival_order(second.size(), engine);
    std::vector<Place<T>> places;
    places.reserve(first.size() + second.size());
    for (uint32_t r = 0; r < order_a.size(); ++r) places.push_back(place_of<T>(first[order_a[r]], r, 0));
    for (uint32_t r = 0; r < order_b.size(); ++r) places.push_back(place_of<T>(second[order_b[r]], r, 1));
    const auto pair = grid_pair<T>(std::move(places));
    if (!pair) {
        return std::nullopt;
    }
    return PointPair{first[order_a[pair->first.rank()]], second[order_b[pair->second.rank()]]};
}

// Reading for the grid: every point becomes a narrow place tagged with its rank as soon as
// it is read; the first coordinate beyond 10^9 turns what was read into point sets.
struct Intake {
    std::vector<uint32_t> ranks[2];  // rank of each position, per set, while reading
    std::vector<Place<Narrow>> places;
    Instance wide;
    bool narrow = true;

    void counts(int64_t n, int64_t m) {
        const int64_t sizes[2] = {std::max<int64_t>(n, 0), std::max<int64_t>(m, 0)};
        if (sizes[0] >= (int64_t{1} << 31) || sizes[1] >= (int64_t{1} << 31)) {
            throw std::bad_alloc();  // ranks are 31-bit; far beyond any memory anyway
        }
        // The largest array first, so that counts beyond memory fail before any shuffling.
        places.reserve(static_cast<size_t>(sizes[0] + sizes[1]));
        std::mt19937 engine(0);
        for (int set = 0; set < 2; ++set) {
            const std::vector<uint32_t> order = arrival_order(static_cast<size_t>(sizes[set]), engine);
            ranks[set].resize(order.size());
            for (uint32_t r = 0; r < order.size(); ++r) ranks[set][order[r]] = r;
        }
    }

    void point(int set, int64_t index, int64_t x, int64_t y) {
        if (narrow && Narrow::fits(x) && Narrow::fits(y)) {
            places.push_back(
                place_of<Narrow>({x, y, 0}, ranks[set][static_cast<size_t>(index)], static_cast<uint32_t>(set)));
            return;
        }
        if (narrow) {
            narrow = false;
            for (const Place<Narrow>& p : places) {
                PointSet& s = p.set() == 0 ? wide.first : wide.second;
                s.push_back({Narrow::value(p.x), Narrow::value(p.y), static_cast<int64_t>(s.size())});
            }
            places = {};
        }
        (set == 0 ? wide.first : wide.second).push_back({x, y, index});
    }

    // Frees the ranks, which the tree does not need.
    void finish() {
        sizes[0] = ranks[0].size();
        sizes[1] = ranks[1].size();
        ranks[0] = {};
        ranks[1] = {};
    }

    // The points of a pair of places, found by drawing the arrival orders again.
    PointPair points_of(const std::pair<Place<Narrow>, Place<Narrow>>& pair) const {
        std::mt19937 engine(0);
        const std::vector<uint32_t> order_a = arrival_order(sizes[0], engine);
        const std::vector<uint32_t> order_b = arrival_order(sizes[1], engine);
        const auto point = [](const Place<Narrow>& p, const std::vector<uint32_t>& order) {
            return Point{Narrow::value(p.x), Narrow::value(p.y), order[p.rank()]};
        };
        return {point(pair.first, order_a), point(pair.second, order_b)};
    }

    size_t sizes[2] = {0, 0};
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
    std::mt19937 engine(0);
    const auto narrow = [](const PointSet& set) {
        return std::all_of(set.begin(), set.end(),
                           [](const Point& p) { return Narrow::fits(p.x) && Narrow::fits(p.y); });
    };
    if (narrow(first) && narrow(second)) {
        return solve<Narrow>(first, second, engine);
    }
    return solve<Wide>(first, second, engine);
}

FastRun read_and_solve_fast(std::FILE* in) {
    Intake intake;
    read_points(in, intake);
    intake.finish();
    const size_t* sizes = intake.sizes;
    if (!intake.narrow) {
        return {{sizes[0], sizes[1]}, solve_fast(intake.wide.first, intake.wide.second)};
    }
    if (sizes[0] == 0 || sizes[1] == 0) {
        return {{sizes[0], sizes[1]}, std::nullopt};
    }
    const auto pair = grid_pair<Narrow>(std::move(intake.places));
    if (!pair) {
        return {{sizes[0], sizes[1]}, std::nullopt};
    }
    return {{sizes[0], sizes[1]}, intake.points_of(*pair)};
}
