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
// radius when partners tie: O(N log N) at worst with no input order or shape that slows
// it further. Verified against a plain implementation of the grid (identical pair,
// indices included) and the exhaustive solver on seeded instances full of ties.
#include <cmath>
#include <new>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

#include "bichrome.h"
#include "random_draws.h"
#include "site_tree.h"

namespace {

// The cell side for a squared radius: sqrt in extended precision; radii of 0 or less
// count as 1 for the side only.
long double cell_side(int64_t radius2) {
    return std::sqrt(static_cast<long double>(radius2 > 0 ? radius2 : 1));
}

// Truncates toward zero. The side is at least 1 and a coordinate rounds to at most 2^63
// in magnitude, so only +2^63 itself (coordinates within 512 of INT64_MAX over a side
// of 1) lies outside the 64-bit range; it is clamped.
int64_t cell_index(int64_t coordinate, long double side) {
    const long double q = static_cast<long double>(static_cast<double>(coordinate)) / side;
    return q >= 0x1p63L ? INT64_MAX : static_cast<int64_t>(q);
}

// A set's positions in shuffled order: arrival rank r is the point order[r].
std::vector<uint32_t> arrival_order(size_t size, std::mt19937& engine) {
    std::vector<uint32_t> order(size);
    std::iota(order.begin(), order.end(), 0u);
    shuffle(engine, order);
    return order;
}

template <class T>
std::optional<PointPair> solve(const PointSet& first, const PointSet& second, const std::vector<uint32_t>& order_a,
                               const std::vector<uint32_t>& order_b) {
    using Place = Site<typename T::Coord>;
    const auto keyed = [](const Point& p, uint32_t tag) { return Keyed<typename T::Key>{T::key(T::coord(p.x), T::coord(p.y)), tag}; };
    std::vector<Keyed<typename T::Key>> items;
    items.reserve(first.size() + second.size());
    for (uint32_t r = 0; r < order_a.size(); ++r) items.push_back(keyed(first[order_a[r]], Place::tag_of(r, 0)));
    for (uint32_t r = 0; r < order_b.size(); ++r) items.push_back(keyed(second[order_b[r]], Place::tag_of(r, 1)));
    const SiteTree<T> tree(std::move(items));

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
    const Point& newcomer = first_moves ? first[order_a[round]] : second[order_b[round]];
    const std::vector<uint32_t> partners = tree.partners(T::coord(newcomer.x), T::coord(newcomer.y), least,
                                                         first_moves ? 1 : 0, first_moves ? round : round + 1);
    const auto partner = [&](uint32_t rank) -> const Point& {
        return first_moves ? second[order_b[rank]] : first[order_a[rank]];
    };
    uint32_t chosen = partners.front();
    if (partners.size() > 1) {
        const int64_t radius2 = static_cast<int64_t>(tree.closest(round, start).distance);
        const auto order = [&](uint32_t rank) { return std::tuple(get_cell(partner(rank), radius2), rank); };
        for (uint32_t rank : partners) {
            if (order(rank) < order(chosen)) chosen = rank;
        }
    }
    return first_moves ? PointPair{newcomer, partner(chosen)} : PointPair{partner(chosen), newcomer};
}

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
    if (first.size() >= (1u << 31) || second.size() >= (1u << 31)) {
        throw std::bad_alloc();  // ranks are 31-bit; far beyond any memory anyway
    }
    std::mt19937 engine(0);
    const std::vector<uint32_t> order_a = arrival_order(first.size(), engine);
    const std::vector<uint32_t> order_b = arrival_order(second.size(), engine);
    const auto narrow = [](const PointSet& set) {
        return std::all_of(set.begin(), set.end(), [](const Point& p) { return Narrow::fits(p.x) && Narrow::fits(p.y); });
    };
    if (narrow(first) && narrow(second)) {
        return solve<Narrow>(first, second, order_a, order_b);
    }
    return solve<Wide>(first, second, order_a, order_b);
}
