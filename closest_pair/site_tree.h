// A static tree over the distinct places of two point sets, built once: the places sorted
// in Z-order, split where the key's next bit changes (so every node is an aligned
// quadtree cell, its children the two halves), leaves of at most `leaf_size` places, each
// node with a bounding box of each set's places. A place of one set keeps the least tag
// (the earliest arrival) of that set's points there. `closest` finds the least distance
// between the sets among places that arrived before a limit, scanning every leaf and
// searching beyond it only for places whose distance bound reaches past their leaf's
// cell; `partners` lists the places of one set at a given distance from a point.
// Cost: O(N) to build after the sort, plus per second-set place a leaf scan and, near a
// leaf's border, a bounded search from the root. Memory: the places (12 bytes each when
// narrow) sorted in place, and one 40-byte node per few places. Verified by the grid
// solver's tests against the exhaustive solver and the plain grid.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "morton.h"

// One place: coordinates and a tag packing its arrival rank with the set it belongs to.
template <class Coord>
struct Site {
    Coord x;
    Coord y;
    uint32_t tag;

    uint32_t rank() const { return tag >> 1; }
    uint32_t set() const { return tag & 1; }  // 0: the first set, 1: the second
    static uint32_t tag_of(uint32_t rank, uint32_t set) { return rank << 1 | set; }
};

// An axis-parallel box, corners included, or the empty box.
template <class T>
struct Box {
    using Coord = typename T::Coord;
    using Dist = typename T::Dist;
    Coord low[2];
    Coord high[2];

    static Box at(Coord x, Coord y) { return {{x, y}, {x, y}}; }
    static Box none() { return {{~Coord{0}, ~Coord{0}}, {0, 0}}; }
    bool empty() const { return low[0] > high[0]; }
    void include(const Box& b) {
        for (int axis = 0; axis < 2; ++axis) {
            low[axis] = std::min(low[axis], b.low[axis]);
            high[axis] = std::max(high[axis], b.high[axis]);
        }
    }
    // The squared distance from a point to the box (0 inside it, the largest if empty).
    Dist distance2(Coord x, Coord y) const {
        if (empty()) {
            return ~Dist{0};
        }
        const Coord at[2] = {x, y};
        Dist sum = 0;
        for (int axis = 0; axis < 2; ++axis) {
            const Dist gap = at[axis] < low[axis]    ? low[axis] - at[axis]
                             : at[axis] > high[axis] ? at[axis] - high[axis]
                                                     : 0;
            sum = T::add(sum, gap * gap);
        }
        return sum;
    }
    // The squared distance from a point inside the box to the nearest point outside it.
    Dist margin2(Coord x, Coord y) const {
        const Dist gap = std::min({Dist{x} - low[0], Dist{high[0]} - x, Dist{y} - low[1], Dist{high[1]} - y}) + 1;
        return gap * gap;
    }
};

template <class T>
class SiteTree {
public:
    using Coord = typename T::Coord;
    using Dist = typename T::Dist;
    using Place = Site<Coord>;

    // The closest pair found among places that arrived before a limit: its squared
    // distance (at most the starting bound) and the least `step` (see `closest`) among
    // the pairs at that distance.
    struct Closest {
        Dist distance;
        uint64_t step;
    };

    // `places`: every point of both sets, tagged with its rank and set.
    explicit SiteTree(std::vector<Place> places) : places_(std::move(places)) {
        z_sort(places_.data(), places_.size());
        keep_first_arrivals();
        if (!places_.empty()) {
            nodes_.reserve(places_.size() / 2 + 1);  // untouched room costs no memory
            build(0, static_cast<uint32_t>(places_.size()), top_key_bit);
        }
    }

    // The place of a set with a given rank (the rank of a point the first of its place).
    const Place& find(uint32_t set, uint32_t rank) const {
        return *std::find_if(places_.begin(), places_.end(),
                             [&](const Place& p) { return p.tag == Place::tag_of(rank, set); });
    }

    // The least squared distance below or at `bound` between a first-set and a second-set
    // place whose ranks are both below `limit`, and the least step(first rank, second
    // rank) over the pairs at it: the step in which an incremental search meets the pair,
    // 2j for the first-set point of round j, 2k + 1 for the second-set point of round k.
    Closest closest(uint32_t limit, Dist bound) const {
        Closest c{bound, UINT64_MAX};
        const auto meet = [&](const Place& a, const Place& b) {
            const Dist d = distance2(a, b);
            if (d > c.distance || a.set() != 0 || a.rank() >= limit) {
                return;
            }
            const uint64_t step = a.rank() > b.rank() ? 2 * uint64_t{a.rank()} : 2 * uint64_t{b.rank()} + 1;
            c.step = d < c.distance ? step : std::min(c.step, step);
            c.distance = d;
        };
        for (const Node& leaf : nodes_) {
            if (!leaf.leaf()) {
                continue;
            }
            const uint32_t end = end_of(leaf);
            const Box<T> cell = cell_of(leaf);
            for (uint32_t i = leaf.first; i < end; ++i) {
                const Place& b = places_[i];
                if (b.set() != 1 || b.rank() >= limit) {
                    continue;
                }
                for (uint32_t j = leaf.first; j < end; ++j) {
                    meet(places_[j], b);
                }
                if (cell.margin2(b.x, b.y) <= c.distance) {
                    search(b.x, b.y, 0, c.distance, [&](const Place& a) { meet(a, b); });
                }
            }
        }
        return c;
    }

    // The places of `set` ranked below `limit` at squared distance `d` from `from`, where
    // no place of that set is nearer.
    std::vector<Place> partners(const Place& from, Dist d, uint32_t set, uint32_t limit) const {
        std::vector<Place> found;
        search(from.x, from.y, set, d, [&](const Place& p) {
            if (p.set() == set && p.rank() < limit && distance2(p, from) == d) {
                found.push_back(p);
            }
        });
        return found;
    }

private:
    static constexpr uint32_t leaf_size = 32;
    static constexpr int top_key_bit = 2 * 8 * sizeof(Coord) - 1;

    // Nodes are stored in preorder, with a box for each set's places: a node is followed by
    // its left child, and its places start at `first` and end where the next node's start
    // (or at the last place). `link` packs, in an inner node, the index of its right child,
    // and in a leaf a mark with the number of low key bits in which its places differ
    // (which gives the aligned cell that holds them).
    struct Node {
        Box<T> box[2];  // of the node's places of each set
        uint32_t first;
        uint32_t link;

        static constexpr uint32_t leaf_mark = uint32_t{1} << 31;
        bool leaf() const { return (link & leaf_mark) != 0; }
        uint32_t right() const { return link; }
        int free_bits() const { return static_cast<int>(link & ~leaf_mark); }
    };

    uint32_t end_of(const Node& n) const {
        const size_t next = static_cast<size_t>(&n - nodes_.data()) + 1;
        return next < nodes_.size() ? nodes_[next].first : static_cast<uint32_t>(places_.size());
    }

    static Dist distance2(const Place& a, const Place& b) {
        const Dist dx = a.x > b.x ? a.x - b.x : b.x - a.x;
        const Dist dy = a.y > b.y ? a.y - b.y : b.y - a.y;
        return T::add(dx * dx, dy * dy);
    }

    // Coinciding points of one set become one place with the least tag (the earliest).
    void keep_first_arrivals() {
        size_t kept = 0;
        for (size_t i = 0; i < places_.size();) {
            size_t j = i;
            uint32_t least[2] = {UINT32_MAX, UINT32_MAX};
            for (; j < places_.size() && places_[j].x == places_[i].x && places_[j].y == places_[i].y; ++j) {
                least[places_[j].set()] = std::min(least[places_[j].set()], places_[j].tag);
            }
            for (uint32_t tag : least) {
                if (tag != UINT32_MAX) {
                    places_[kept++] = {places_[i].x, places_[i].y, tag};
                }
            }
            i = j;
        }
        places_.resize(kept);
    }

    // The aligned quadtree cell of a node: bit 2i + 1 of a key is bit i of x, bit 2i is
    // bit i of y, and the places agree on all key bits above the free ones.
    Box<T> cell_of(const Node& n) const {
        const auto mask = [](int bits) {
            return bits == 0 ? Coord{0} : static_cast<Coord>(~Coord{0} >> (sizeof(Coord) * 8 - bits));
        };
        const Coord mx = mask(n.free_bits() / 2), my = mask((n.free_bits() + 1) / 2);
        const Place& p = places_[n.first];
        return {{static_cast<Coord>(p.x & ~mx), static_cast<Coord>(p.y & ~my)},
                {static_cast<Coord>(p.x | mx), static_cast<Coord>(p.y | my)}};
    }

    // Builds the subtree of places [lo, hi), whose keys agree above `bit`; returns its index.
    uint32_t build(uint32_t lo, uint32_t hi, int bit) {
        uint32_t split = lo;
        for (; hi - lo > leaf_size && bit >= 0; --bit) {
            const auto at = std::partition_point(places_.begin() + lo, places_.begin() + hi,
                                                 [bit](const Place& p) { return !key_bit(p.x, p.y, bit); });
            split = static_cast<uint32_t>(at - places_.begin());
            if (split != lo && split != hi) {
                break;
            }
        }
        const uint32_t index = static_cast<uint32_t>(nodes_.size());
        const Place &first = places_[lo], &last = places_[hi - 1];
        nodes_.push_back({{Box<T>::none(), Box<T>::none()}, lo, 0});
        if (hi - lo <= leaf_size || bit < 0) {
            const int free_bits = top_differing_key_bit(first.x, first.y, last.x, last.y) + 1;
            nodes_[index].link = Node::leaf_mark | static_cast<uint32_t>(free_bits);
            for (uint32_t i = lo; i < hi; ++i) {
                nodes_[index].box[places_[i].set()].include(Box<T>::at(places_[i].x, places_[i].y));
            }
            return index;
        }
        build(lo, split, bit - 1);
        const uint32_t right = build(split, hi, bit - 1);
        for (int set = 0; set < 2; ++set) {
            Box<T> box = nodes_[index + 1].box[set];
            box.include(nodes_[right].box[set]);
            nodes_[index].box[set] = box;
        }
        nodes_[index].link = right;
        return index;
    }

    // Calls `visit` on every place of every leaf whose places of `set` lie within `bound`
    // (squared) of (x, y) by their box, nearer subtrees first; `visit` may lower `bound`.
    template <class Visit>
    void search(Coord x, Coord y, uint32_t set, const Dist& bound, Visit visit) const {
        uint32_t pending[top_key_bit + 3];
        size_t count = 0;
        pending[count++] = 0;
        while (count > 0) {
            const Node& n = nodes_[pending[--count]];
            if (n.box[set].distance2(x, y) > bound) {
                continue;
            }
            if (n.leaf()) {
                for (uint32_t i = n.first, end = end_of(n); i < end; ++i) {
                    visit(places_[i]);
                }
                continue;
            }
            const uint32_t left = static_cast<uint32_t>(&n - nodes_.data()) + 1;
            const bool left_nearer =
                nodes_[left].box[set].distance2(x, y) <= nodes_[n.right()].box[set].distance2(x, y);
            pending[count++] = left_nearer ? n.right() : left;
            pending[count++] = left_nearer ? left : n.right();
        }
    }

    std::vector<Place> places_;
    std::vector<Node> nodes_;
};
