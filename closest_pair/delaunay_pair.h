// The closest cross pair of places by way of their Delaunay triangulation, for shapes on
// which the tree's searches would grow quadratic. With D > 0 the least cross distance, a
// cross pair at D has an empty closed diametral disk (a third place in it would lie closer
// than D to one of the two, and it belongs to one set or the other), so it is an edge of
// every Delaunay triangulation of the places; coinciding places of the two sets (D = 0)
// are found by the sort. Every cross edge within the bound is met as the tree meets pairs,
// so the tie rule picks among the same pairs. O(N log N) on any shape: a radix sort by x
// and y, and the triangulation; about 100 bytes a place. Verified against the tree and the
// plain grid by the solver's tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "delaunay.h"
#include "large_block.h"
#include "morton.h"
#include "site_tree.h"

class TriangulatedPlaces {
public:
    using Place = Site<uint32_t>;

    // `places`: at most one place of each set at a point, coordinates below 2^31; they must
    // stay where they are while this lives.
    TriangulatedPlaces(const Place* places, uint32_t count) : places_(places), count_(count) {
        block_ = allocate(size_t{count} * 2 * sizeof(Vertex));
        Vertex* const room = static_cast<Vertex*>(block_.get());
        for (uint32_t i = 0; i < count; ++i) room[i] = {places[i].x, places[i].y, i};
        vertices_ = sort_by_x_then_y(room, room + count, count);
        for (uint32_t i = 1; i < count; ++i) {
            if (vertices_[i].x == vertices_[i - 1].x && vertices_[i].y == vertices_[i - 1].y) {
                coinciding_ = true;  // a place of each set at one point
            }
        }
        if (!coinciding_) triangulation_.emplace(vertices_, count);
    }

    // The least cross distance up to `bound` among the places that `keep(place)` keeps, with
    // a pair at it, `tie(best, a, b)` called as the tree calls it.
    template <class Tie, class Keep>
    Best<Narrow> closest(uint64_t bound, Tie tie, Keep keep) const {
        Best<Narrow> best{bound, {}, {}, false};
        const auto meet = [&](uint32_t i, uint32_t j) {
            const Place &p = places_[vertices_[i].id], &q = places_[vertices_[j].id];
            if (p.set() == q.set() || !keep(p) || !keep(q)) return;
            p.set() == 0 ? best.meet(p, q, tie) : best.meet(q, p, tie);
        };
        if (coinciding_) {
            for (uint32_t i = 1; i < count_; ++i) {
                if (vertices_[i].x == vertices_[i - 1].x && vertices_[i].y == vertices_[i - 1].y) meet(i - 1, i);
            }
        } else {
            triangulation_->for_each_edge(meet);
        }
        return best;
    }

private:
    // Sorts by x, then y: an LSD radix sort, 16 bits a pass, between `v` and `spare` (room
    // for n each); returns where the sorted points lie.
    static Vertex* sort_by_x_then_y(Vertex* v, Vertex* spare, uint32_t n) {
        if (n < 1024) {
            std::sort(v, v + n, [](const Vertex& a, const Vertex& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
            return v;
        }
        std::vector<uint32_t> start(1 << 16);
        for (int pass = 0; pass < 4; ++pass) {
            const auto digit = [pass](const Vertex& p) { return ((pass < 2 ? p.y : p.x) >> (pass % 2 * 16)) & 0xffff; };
            std::fill(start.begin(), start.end(), 0);
            for (uint32_t i = 0; i < n; ++i) ++start[digit(v[i])];
            if (start[digit(v[0])] == n) continue;  // one digit for all
            for (uint32_t d = 0, sum = 0; d < start.size(); ++d) sum += std::exchange(start[d], sum);
            for (uint32_t i = 0; i < n; ++i) spare[start[digit(v[i])]++] = v[i];
            std::swap(v, spare);
        }
        return v;
    }

    const Place* places_;
    uint32_t count_;
    Block block_;
    Vertex* vertices_;
    bool coinciding_ = false;
    std::optional<Delaunay> triangulation_;
};
