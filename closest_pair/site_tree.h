// A static tree over the distinct places of two point sets, for their closest cross pair.
// Leaves are runs of the Z-sorted places (aligned quadtree cells of at most 32 places,
// neighbours merged while they fit), first-set places ahead; a balanced tree over the
// leaves holds each subtree's box of first-set places, all sized exactly. Cost: O(N) to
// build; per second-set place a leaf scan and, only when its best distance reaches past
// its own cell, a bounded search; a search gives up past a budget of work a place, since
// some shapes make it quadratic. Verified by the grid solver's tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "large_block.h"
#include "morton.h"

// An axis-parallel box, corners included, or the empty box.
template <class T>
struct Box {
    using Coord = typename T::Coord;
    using Dist = typename T::Dist;
    Coord low[2];
    Coord high[2];

    static Box none() { return {{~Coord{0}, ~Coord{0}}, {0, 0}}; }
    bool empty() const { return low[0] > high[0]; }
    void include(Coord x, Coord y) {
        low[0] = std::min(low[0], x);
        low[1] = std::min(low[1], y);
        high[0] = std::max(high[0], x);
        high[1] = std::max(high[1], y);
    }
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
        const Dist gap_x = x < low[0] ? low[0] - x : x > high[0] ? x - high[0] : 0;
        const Dist gap_y = y < low[1] ? low[1] - y : y > high[1] ? y - high[1] : 0;
        return T::add(gap_x * gap_x, gap_y * gap_y);
    }
    // The squared distance between two boxes (the largest if either is empty).
    Dist distance2(const Box& b) const {
        if (empty() || b.empty()) {
            return ~Dist{0};
        }
        const auto gap = [&](int axis) -> Dist {
            return b.high[axis] < low[axis] ? low[axis] - b.high[axis] : high[axis] < b.low[axis] ? b.low[axis] - high[axis] : 0;
        };
        return T::add(gap(0) * gap(0), gap(1) * gap(1));
    }
};

template <class T>
typename T::Dist distance2(const Site<typename T::Coord>& a, const Site<typename T::Coord>& b) {
    const typename T::Dist dx = a.x > b.x ? a.x - b.x : b.x - a.x;
    const typename T::Dist dy = a.y > b.y ? a.y - b.y : b.y - a.y;
    return T::add(dx * dx, dy * dy);
}

// The closest pair found: its squared distance and its places (first set, second set).
template <class T>
struct Best {
    using Place = Site<typename T::Coord>;
    typename T::Dist distance;
    Place first;
    Place second;
    bool found;

    // Takes the cross pair (a, b) if it is closer, and hands a pair at the same distance to
    // `tie(best, a, b)`, which may make it the best pair.
    template <class Tie>
    void meet(const Place& a, const Place& b, Tie& tie) {
        const typename T::Dist d = distance2<T>(a, b);
        if (d > distance) {
            return;
        }
        if (!found || d < distance) {
            *this = {d, a, b, true};
        } else if (a.tag != first.tag || b.tag != second.tag) {
            tie(*this, a, b);
        }
    }
};

// What a search of the tree found: the best pair, and whether it searched to the end.
template <class T>
struct Search {
    Best<T> best;
    bool complete;
};

template <class T>
class SiteTree {
public:
    using Coord = typename T::Coord;
    using Dist = typename T::Dist;
    using Place = Site<Coord>;

    // `places`: sorted in Z-order, at most one place of each set at a point. The tree keeps
    // a view of them and reorders each leaf's run.
    SiteTree(Place* places, uint32_t count) : places_(places), count_(count) {
        form_leaves([&](uint32_t) { ++leaf_count_; });
        leaf_block_ = allocate((size_t{leaf_count_} + 1) * sizeof(Leaf));
        leaves_ = static_cast<Leaf*>(leaf_block_.get());
        uint32_t made = 0;
        form_leaves([&](uint32_t start) { leaves_[made++] = {start, 0, {}, {}}; });
        leaves_[leaf_count_] = {count, count, {}, {}};
        for (uint32_t i = 0; i < leaf_count_; ++i) {
            Leaf& leaf = leaves_[i];
            const Place &first = places_[leaf.start], &last = places_[leaves_[i + 1].start - 1];
            leaf.first[0] = first.x, leaf.first[1] = first.y, leaf.last[0] = last.x, leaf.last[1] = last.y;
            leaf.mid = static_cast<uint32_t>(std::partition(places_ + leaf.start, places_ + leaves_[i + 1].start,
                                                            [](const Place& p) { return p.set() == 0; }) -
                                              places_);
        }
        box_block_ = allocate(size_t{leaf_count_} * 2 * sizeof(Box<T>));
        boxes_ = static_cast<Box<T>*>(box_block_.get());
        if (leaf_count_ > 0) fill_boxes({0, 0, leaf_count_});
    }

    // The least squared distance up to `bound` between a first-set and a second-set place,
    // with a pair at it; `tie(best, a, b)` is called for each other pair met at the best
    // distance so far, and may make it the best pair. Gives up, with the best pair so far,
    // once the distances and boxes it has measured pass `budget` for each second-set place
    // searched from, with a head start of 64 places and one in 1024 of all places for the
    // first searches, which have no bound yet.
    template <class Tie>
    Search<T> closest(Dist bound, Tie tie, uint64_t budget) const {
        Search<T> search{{bound, {}, {}, false}, true};
        Best<T>& best = search.best;
        uint64_t work = 0, allowed = 0;
        const auto allow = [&](uint64_t places) {
            allowed = __builtin_mul_overflow(budget, places, &places) || __builtin_add_overflow(allowed, places, &allowed)
                          ? UINT64_MAX
                          : allowed;
        };
        allow(count_ / 1024 + 64);
        for (uint32_t leaf = 0; leaf < leaf_count(); ++leaf) {
            const uint32_t start = leaves_[leaf].start, mid = leaves_[leaf].mid, end = leaves_[leaf + 1].start;
            Subtree path[34];  // from the root down to the leaf (at most 2^32 leaves), once needed
            int depth = -1;
            allow(end - mid);
            for (uint32_t i = mid; i < end; ++i) {
                const Place& b = places_[i];
                for (uint32_t j = start; j < mid; ++j) best.meet(places_[j], b, tie);
                work += mid - start + 1;
                if (margin2(leaf, leaf + 1, b) <= best.distance) {
                    if (depth < 0) depth = path_to(leaf, path);
                    search_around(path, depth, b, best.distance, work, [&](const Place& a) { best.meet(a, b, tie); });
                }
                if (work > allowed) {
                    search.complete = false;
                    return search;
                }
            }
        }
        return search;
    }

    // The same search led by leaves: the second-set places of a leaf look for first-set
    // places together, from the root down, by their box. Where a small bound prunes the same
    // subtrees around every place of a leaf, one search serves them all.
    template <class Tie>
    Search<T> closest_by_leaf(Dist bound, Tie tie, uint64_t budget) const {
        Search<T> search{{bound, {}, {}, false}, true};
        Best<T>& best = search.best;
        uint64_t work = 0, allowed = 0;
        const auto allow = [&](uint64_t places) {
            allowed = __builtin_mul_overflow(budget, places, &places) || __builtin_add_overflow(allowed, places, &allowed)
                          ? UINT64_MAX
                          : allowed;
        };
        allow(count_ / 1024 + 64);
        for (uint32_t leaf = 0; leaf < leaf_count(); ++leaf) {
            const uint32_t mid = leaves_[leaf].mid, end = leaves_[leaf + 1].start;
            if (mid == end) continue;
            Box<T> around = Box<T>::none();
            for (uint32_t i = mid; i < end; ++i) around.include(places_[i].x, places_[i].y);
            allow(end - mid);
            Subtree pending[35];  // the root, then one sibling per level
            size_t count = 0;
            pending[count++] = {0, 0, leaf_count()};
            while (count > 0) {
                const Subtree t = pending[--count];
                ++work;
                if (boxes_[t.node].distance2(around) > best.distance) {
                    continue;
                }
                if (t.r - t.l == 1) {
                    for (uint32_t j = leaves_[t.l].start; j < leaves_[t.l].mid; ++j) {
                        for (uint32_t i = mid; i < end; ++i) best.meet(places_[j], places_[i], tie);
                    }
                    work += uint64_t{leaves_[t.l].mid - leaves_[t.l].start} * (end - mid);
                    continue;
                }
                pending[count++] = t.right();
                pending[count++] = t.left();
            }
            if (work > allowed) {
                search.complete = false;
                return search;
            }
        }
        return search;
    }

    // Keeps only the places for which `keep(place)` holds (each leaf keeps its cell).
    template <class Keep>
    void keep_if(Keep keep) {
        uint32_t kept = 0;
        for (uint32_t leaf = 0; leaf < leaf_count(); ++leaf) {
            const uint32_t start = leaves_[leaf].start, mid = leaves_[leaf].mid, end = leaves_[leaf + 1].start;
            leaves_[leaf].start = kept;
            for (uint32_t i = start; i < end; ++i) {
                if (i == mid) leaves_[leaf].mid = kept;
                if (keep(places_[i])) places_[kept++] = places_[i];
            }
            if (mid == end) leaves_[leaf].mid = kept;
        }
        leaves_[leaf_count_].start = leaves_[leaf_count_].mid = kept;
        count_ = kept;
        if (leaf_count() > 0) fill_boxes({0, 0, leaf_count()});
    }

    uint32_t size() const { return count_; }
    const Place& operator[](uint32_t i) const { return places_[i]; }

private:
    static constexpr uint32_t leaf_size = sizeof(Coord) == 4 ? 32 : 64;  // wide: a smaller tree
    static constexpr int key_bits = 2 * 8 * sizeof(Coord);

    // A run of places: the first-set ones from `start`, the second-set ones from `mid`, up
    // to the next leaf's start. `first` and `last` are its first and last place in Z-order.
    struct Leaf {
        uint32_t start;
        uint32_t mid;
        Coord first[2];
        Coord last[2];
    };

    // A subtree: its node and its leaves [l, r). Nodes are stored in preorder: the left
    // child follows its parent, the right child follows the left subtree.
    struct Subtree {
        uint32_t node, l, r;

        Subtree left() const { return {node + 1, l, (l + r) / 2}; }
        Subtree right() const { return {node + 2 * ((l + r) / 2 - l), (l + r) / 2, r}; }
    };

    uint32_t leaf_count() const { return leaf_count_; }

    // Calls `emit(start)` for each leaf in order: the maximal aligned cells of at most
    // leaf_size places, a cell joining the leaf before it while both fit.
    template <class Emit>
    void form_leaves(Emit emit) const {
        const auto differ = [this](uint32_t i, uint32_t j) {  // the top key bit where two places differ
            return top_differing_key_bit(places_[i].x, places_[i].y, places_[j].x, places_[j].y);
        };
        uint32_t open = 0;
        for (uint32_t start = 0, end; start < count_; start = end) {
            // The cell holding `start` and no place before it, nor leaf_size places after it.
            int free_bits = key_bits;
            if (start > 0) free_bits = std::min(free_bits, differ(start - 1, start));
            if (count_ - start > leaf_size) free_bits = std::min(free_bits, differ(start, start + leaf_size));
            for (end = start + 1; end < count_ && differ(start, end) < free_bits;) ++end;
            if (start == 0 || end - open > leaf_size) {
                open = start;
                emit(start);
            }
        }
    }

    // Fills the boxes of a subtree; returns its own.
    const Box<T>& fill_boxes(Subtree t) {
        Box<T>& box = boxes_[t.node];
        box = Box<T>::none();
        if (t.r - t.l == 1) {
            for (uint32_t i = leaves_[t.l].start; i < leaves_[t.l].mid; ++i) box.include(places_[i].x, places_[i].y);
            return box;
        }
        box.include(fill_boxes(t.left()));
        box.include(fill_boxes(t.right()));
        return box;
    }

    // The squared distance from a place of leaves [l, r) to the nearest point outside the
    // largest aligned cell around it that holds no place of another leaf.
    Dist margin2(uint32_t l, uint32_t r, const Place& b) const {
        int bits = key_bits;
        if (l > 0) {
            const Leaf& before = leaves_[l - 1];
            bits = std::min(bits, top_differing_key_bit(b.x, b.y, before.last[0], before.last[1]));
        }
        if (r < leaf_count()) {
            const Leaf& after = leaves_[r];
            bits = std::min(bits, top_differing_key_bit(b.x, b.y, after.first[0], after.first[1]));
        }
        if (bits < 0) {
            return 0;
        }
        const auto mask = [](int n) { return n >= 8 * static_cast<int>(sizeof(Coord)) ? ~Coord{0} : (Coord{1} << n) - 1; };
        const Coord mx = mask(bits / 2), my = mask((bits + 1) / 2);  // the cell's free bits
        const Coord gap = std::min({static_cast<Coord>(b.x & mx), static_cast<Coord>(mx - (b.x & mx)),
                                    static_cast<Coord>(b.y & my), static_cast<Coord>(my - (b.y & my))});
        const Dist reach = Dist{gap} + 1;
        return reach * reach;
    }

    // Fills `path` with the subtrees from the root down to a leaf; returns the leaf's depth.
    int path_to(uint32_t leaf, Subtree (&path)[34]) const {
        int depth = 0;
        for (path[0] = {0, 0, leaf_count()}; path[depth].r - path[depth].l > 1; ++depth) {
            const Subtree left = path[depth].left();
            path[depth + 1] = leaf < left.r ? left : path[depth].right();
        }
        return depth;
    }

    // Calls `visit` on every first-set place of another leaf within `bound` (squared) of b,
    // a place of the leaf at the end of `path`: searches the sibling of each of the leaf's
    // ancestors, the nearest first, until an ancestor's cell holds everything within the
    // bound. `visit` may lower `bound`.
    template <class Visit>
    void search_around(const Subtree (&path)[34], int depth, const Place& b, const Dist& bound, uint64_t& work,
                       Visit visit) const {
        while (depth-- > 0) {
            const Subtree& parent = path[depth];
            search(b.x, b.y, bound, path[depth + 1].l == parent.l ? parent.right() : parent.left(), work, visit);
            if (depth > 0 && margin2(parent.l, parent.r, b) > bound) {
                return;
            }
        }
    }

    // Calls `visit` on every first-set place of every leaf of `top` whose box lies within
    // `bound` (squared) of (x, y), nearer subtrees first; `visit` may lower `bound`. Adds
    // the boxes and places it measures to `work`.
    template <class Visit>
    void search(Coord x, Coord y, const Dist& bound, Subtree top, uint64_t& work, Visit visit) const {
        Subtree pending[34];  // one sibling per level
        size_t count = 0;
        pending[count++] = top;
        while (count > 0) {
            const Subtree t = pending[--count];
            ++work;
            if (boxes_[t.node].distance2(x, y) > bound) {
                continue;
            }
            if (t.r - t.l == 1) {
                for (uint32_t i = leaves_[t.l].start; i < leaves_[t.l].mid; ++i) visit(places_[i]);
                work += leaves_[t.l].mid - leaves_[t.l].start;
                continue;
            }
            const Subtree left = t.left(), right = t.right();
            const bool left_nearer = boxes_[left.node].distance2(x, y) <= boxes_[right.node].distance2(x, y);
            pending[count++] = left_nearer ? right : left;
            pending[count++] = left_nearer ? left : right;
        }
    }

    Place* places_;
    uint32_t count_;
    uint32_t leaf_count_ = 0;
    Block leaf_block_;
    Leaf* leaves_;  // and one past the last, holding the end of the places
    Block box_block_;
    Box<T>* boxes_;  // 2 * leaves - 1
};
