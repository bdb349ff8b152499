// The grid's pair from the places of both sets: the least distance D, the first step of
// the grid that meets a pair at D, and when that step's newcomer has several partners at D,
// their cell order at the radius of its round's start. The tree's searches find each of
// them while their work stays within a budget a place; past it the Delaunay triangulation
// does, so that no shape makes the solver quadratic. Why this is the grid's pair:
// docs/closest-pair.md. Verified against the plain grid (tests/grid_test.cpp).
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <random>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "bichrome.h"
#include "delaunay_pair.h"
#include "large_block.h"
#include "morton.h"
#include "random_draws.h"
#include "site_tree.h"

// The tree's searches measure at most this many distances and boxes for each place they
// search from (bichrome_grid's budget); past that the triangulation takes over.
inline constexpr uint64_t tree_budget = 192;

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

// Whether the places are narrow ones: wide places (a coordinate beyond 10^9) take the tree
// alone, without a budget.
template <class T>
inline constexpr bool triangulable = std::is_same_v<T, Narrow>;

// The least cross distance below 10^18 among the tree's places, with a pair at it, the tie
// rule `tie` picking among pairs at that distance: the tree's searches within the budget,
// else the triangulation, which is kept in `triangulated`.
template <class T, class Tie>
Best<T> least_distance(const SiteTree<T>& tree, Tie tie, uint64_t budget,
                       std::optional<TriangulatedPlaces>& triangulated) {
    const typename T::Dist bound = static_cast<uint64_t>(max_value) - 1;
    if constexpr (triangulable<T>) {
        const Search<T> search = tree.closest(bound, tie, budget);
        if (search.complete) return search.best;
        triangulated.emplace(&tree[0], tree.size());
        return triangulated->closest(bound, tie, [](const auto&) { return true; });
    } else {
        return tree.closest(bound, tie, UINT64_MAX).best;
    }
}

// The squared radius at the start of a round, as far as the cells of a few points go: the
// least cross distance among the places that `before` keeps (those that arrived before the
// round), or max_value when none is below 10^18; or another radius that puts every one of
// those points in the same cell. `cells(radius2)` gives their cells. The radius is above
// `least`, the least distance of all. The tree may keep only those places from here on.
// Cells move monotonically with the side, so when two radii give the same cells, so does
// every radius between them: when `least` + 1 and max_value do, any radius serves. Else an
// upper bound comes first, from the triangulation of all places if there is one, or from
// the tree's search; then a search for a pair closer than the lowest radius that gives the
// bound's cells (a small bound keeps it cheap) settles them; the triangulation of the kept
// places settles them otherwise.
template <class T, class Keep, class Cells>
int64_t radius_for_cells(SiteTree<T>& tree, std::optional<TriangulatedPlaces>& triangulated, Keep before,
                         uint64_t least, Cells cells, uint64_t budget) {
    if (cells(static_cast<int64_t>(least + 1)) == cells(max_value)) {
        return max_value;  // every radius gives the same cells
    }
    const typename T::Dist bound = static_cast<uint64_t>(max_value) - 1;
    const auto none = [](auto&, const auto&, const auto&) {};
    std::optional<uint64_t> upper;
    if constexpr (triangulable<T>) {
        if (triangulated) {
            const Best<Narrow> kept = triangulated->closest(bound, none, before);
            if (kept.found) upper = kept.distance;
            triangulated.reset();
        }
    }
    tree.keep_if(before);
    if (!upper) {
        const Search<T> search = tree.closest(bound, none, triangulable<T> ? budget : UINT64_MAX);
        if (search.complete) return search.best.found ? static_cast<int64_t>(search.best.distance) : max_value;
        if (search.best.found) upper = static_cast<uint64_t>(search.best.distance);
    }
    if (upper) {
        uint64_t low = least + 1, high = *upper;  // the lowest radius with the cells of *upper
        const auto at_upper = cells(static_cast<int64_t>(*upper));
        while (low < high) {
            const uint64_t mid = low + (high - low) / 2;
            cells(static_cast<int64_t>(mid)) == at_upper ? high = mid : low = mid + 1;
        }
        const Search<T> search = tree.closest_by_leaf(low - 1, none, budget);
        if (search.complete) return static_cast<int64_t>(search.best.found ? search.best.distance : *upper);
    }
    if constexpr (triangulable<T>) {
        const Best<Narrow> kept = TriangulatedPlaces(&tree[0], tree.size()).closest(bound, none, [](const auto&) { return true; });
        return kept.found ? static_cast<int64_t>(kept.distance) : max_value;
    } else {
        return max_value;  // not reached: the wide tree searches to the end
    }
}

// The grid's pair as places (first set, second set), or none: the newcomer of the first
// step that meets a pair at the least distance D, and among its partners at D (the other
// set's points already filed) the first in cell order, the cells taken at the radius of
// that round's start.
// The places come sorted in Z-order and moved by minus `origin`.
template <class T>
std::optional<std::pair<Site<typename T::Coord>, Site<typename T::Coord>>> grid_pair(
    Site<typename T::Coord>* places, uint32_t count, const typename T::Coord (&origin)[2], Ranks& ranks,
    uint64_t budget) {
    using Place = Site<typename T::Coord>;
    const auto restored = [&](Place p) {
        p.x += origin[0];
        p.y += origin[1];
        return p;
    };
    SiteTree<T> tree(places, keep_first_arrivals(places, count, ranks));
    // The first tie makes the ranks known; from then on the earlier step wins.
    uint32_t stepped[2] = {0, 0};  // the tags of the pair whose step is known
    uint64_t best_step = UINT64_MAX;
    const auto earlier_step = [&](auto& best, const Place& a, const Place& b) {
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
    };
    std::optional<TriangulatedPlaces> triangulated;
    const Best<T> best = least_distance(tree, earlier_step, budget, triangulated);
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
        const auto cell = [&](const Place& p, int64_t radius2) {
            const Place at = restored(p);
            return get_cell({T::value(at.x), T::value(at.y), 0}, radius2);
        };
        const auto cells = [&](int64_t radius2) {
            std::vector<std::pair<int64_t, int64_t>> all;
            for (const Place& p : partners) all.push_back(cell(p, radius2));
            return all;
        };
        const int64_t radius2 = radius_for_cells(
            tree, triangulated, [&](const Place& p) { return ranks.of(p.set(), p.index()) < round; },
            static_cast<uint64_t>(best.distance), cells, budget);
        const auto order = [&](const Place& p) { return std::tuple(cell(p, radius2), ranks.of(other, p.index())); };
        for (const Place& p : partners) {
            if (order(p) < order(chosen)) chosen = p;
        }
    }
    return first_moves ? std::pair(restored(newcomer), restored(chosen)) : std::pair(restored(chosen), restored(newcomer));
}
