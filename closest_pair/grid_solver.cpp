// Exact bichromatic closest pair by a randomized incremental grid: the points of the two
// sets are added in shuffled order (MT19937, seed 0), one of each per round, into one hash
// grid per set whose cell side is the square root of the best squared distance so far;
// each new point searches the 3 x 3 cells around it in the other set's grid, and both
// grids are re-filed after every round that lowered the best (unless no point changes
// cell). Expected O(n) on spread-out input. Cells that fill up are searched through an
// index (points sorted along a narrow strip, else a 2-d tree grown in arrival order), so
// crowded cells cost a walk near the query instead of a full scan (a set spread evenly
// around the other at one distance still makes it |A|·|B|). Verified against a plain
// unordered_map implementation of the same method (identical pair, indices included) and
// against the exhaustive solver on thousands of seeded instances full of ties.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "bichrome.h"
#include "random_draws.h"

namespace {

using Position = uint32_t;
constexpr Position no_position = UINT32_MAX;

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

struct Cell {
    int64_t x;
    int64_t y;
};

Cell cell_at(const Point& p, long double side) {
    return {cell_index(p.x, side), cell_index(p.y, side)};
}

// The key of cell (x, y) with neighbour offsets, all in wrapping unsigned arithmetic.
uint64_t key_of(Cell c, uint64_t dx, uint64_t dy) {
    return (static_cast<uint64_t>(c.x) + dx) * static_cast<uint64_t>(max_value) + (static_cast<uint64_t>(c.y) + dy);
}

// A crowded cell whose points lie along a narrow strip, ordered along the axis along
// which they spread more:
// a sorted run and a short tail of later additions in arrival order, merged into the run
// once it outgrows the square root of the run, plus the range of all of them on both
// axes. A search scans the tail, then walks outward from the query's place on the axis in
// both directions and stops in a direction once the distance along the axis and the
// distance to the range on the other axis alone cannot beat the best found; it returns
// the least (squared distance, position), which is what a scan of the cell in position
// order with strict comparison returns.
class StripIndex {
public:
    struct Entry {
        int64_t at[2];  // x, y
        Position position;
    };

    void add(const Point& p, Position position, bool merge) {
        const Entry e{{p.x, p.y}, position};
        for (int axis = 0; axis < 2; ++axis) {
            const bool first = sorted_.empty() && tail_.empty();
            low_[axis] = first ? e.at[axis] : std::min(low_[axis], e.at[axis]);
            high_[axis] = first ? e.at[axis] : std::max(high_[axis], e.at[axis]);
        }
        tail_.push_back(e);
        if (merge && tail_.size() > 16 && tail_.size() * tail_.size() > sorted_.size()) {
            settle();
        }
    }

    // Moves the tail into the sorted run, first re-sorting the run if the points now
    // spread more along the other axis.
    void settle() {
        const int axis = spread(1) > spread(0) ? 1 : 0;
        const auto before = [axis](const Entry& a, const Entry& b) { return a.at[axis] < b.at[axis]; };
        if (axis != axis_) {
            axis_ = axis;
            sorted_.insert(sorted_.end(), tail_.begin(), tail_.end());
            std::sort(sorted_.begin(), sorted_.end(), before);
        } else {
            // Only the part of the run after the tail's first entry moves (none of it when
            // points arrive in order, or all at one place).
            std::sort(tail_.begin(), tail_.end(), before);
            const auto from = std::upper_bound(sorted_.begin(), sorted_.end(), tail_.front(), before);
            merged_.assign(from, sorted_.end());
            const ptrdiff_t start = from - sorted_.begin();
            sorted_.resize(sorted_.size() + tail_.size());
            std::merge(merged_.begin(), merged_.end(), tail_.begin(), tail_.end(), sorted_.begin() + start, before);
        }
        tail_.clear();
    }

    // Lowers `bound` to the least squared distance below it, with `result` its smallest
    // position, if the cell holds such a point.
    void search(const Point& p, int64_t& bound, Position& result) const {
        const int64_t q[2] = {p.x, p.y};
        if (static_cast<int64_t>(gap2(q[0], 0) + gap2(q[1], 1)) >= bound) {
            return;  // the whole range is too far
        }
        int64_t best = bound;
        Position best_position = no_position;
        const auto consider = [&](const Entry& e) {
            const int64_t d = dist2({e.at[0], e.at[1], 0}, p);
            if (d < best || (d == best && best_position != no_position && e.position < best_position)) {
                best = d;
                best_position = e.position;
            }
        };
        // A point whose lower bound is below the best, or equal to a best already found
        // (a tie it might win by position), is still worth measuring.
        const uint64_t across2 = gap2(q[1 - axis_], 1 - axis_);
        const auto worth = [&](uint64_t along) {
            const int64_t lower = static_cast<int64_t>(along * along + across2);
            return lower < best || (lower == best && best_position != no_position);
        };
        for (const Entry& e : tail_) {
            consider(e);
        }
        const int axis = axis_;
        const int64_t u = q[axis];
        const auto first_after = sorted_.begin() + static_cast<ptrdiff_t>(first_not_before(u));
        for (auto it = first_after; it != sorted_.end(); ++it) {
            if (!worth(static_cast<uint64_t>(it->at[axis]) - static_cast<uint64_t>(u))) {
                break;
            }
            consider(*it);
        }
        for (auto it = first_after; it != sorted_.begin();) {
            --it;
            if (!worth(static_cast<uint64_t>(u) - static_cast<uint64_t>(it->at[axis]))) {
                break;
            }
            consider(*it);
        }
        if (best_position != no_position) {
            bound = best;
            result = best_position;
        }
    }

private:
    // The index of the first entry of the run not before u along the axis: guessed from
    // u's place in the range (strips are mostly even), then found by steps doubling away
    // from the guess and a binary search within the last step.
    size_t first_not_before(int64_t u) const {
        const size_t n = sorted_.size();
        const int axis = axis_;
        const auto before = [axis](const Entry& e, int64_t v) { return e.at[axis] < v; };
        size_t guess = 0;
        if (u > high_[axis]) {
            guess = n;
        } else if (u > low_[axis]) {
            const double share = static_cast<double>(static_cast<uint64_t>(u) - static_cast<uint64_t>(low_[axis])) /
                                 static_cast<double>(spread(axis));
            guess = std::min(n, static_cast<size_t>(share * static_cast<double>(n)));
        }
        const auto at = [this](size_t i) { return sorted_.begin() + static_cast<ptrdiff_t>(i); };
        size_t low = 0, high = guess;  // the answer lies in [low, high]
        if (guess < n && before(sorted_[guess], u)) {
            low = guess + 1;
            size_t step = 1;
            while (low + step - 1 < n && before(sorted_[low + step - 1], u)) {
                low += step;
                step *= 2;
            }
            high = std::min(n, low + step - 1);
        } else {
            size_t step = 1;
            while (high >= step && !before(sorted_[high - step], u)) {
                high -= step;
                step *= 2;
            }
            low = high >= step ? high - step + 1 : 0;
        }
        return static_cast<size_t>(std::lower_bound(at(low), at(high), u, before) - sorted_.begin());
    }

    uint64_t spread(int axis) const {
        return static_cast<uint64_t>(high_[axis]) - static_cast<uint64_t>(low_[axis]);
    }

    // The squared distance from v to the cell's range on an axis (0 inside it); wraps
    // like dist2 for coordinates far outside the tool's range.
    uint64_t gap2(int64_t v, int axis) const {
        const uint64_t gap = v < low_[axis]    ? static_cast<uint64_t>(low_[axis]) - static_cast<uint64_t>(v)
                             : v > high_[axis] ? static_cast<uint64_t>(v) - static_cast<uint64_t>(high_[axis])
                                               : 0;
        return gap * gap;
    }

    std::vector<Entry> sorted_;
    std::vector<Entry> tail_;
    std::vector<Entry> merged_;  // room for the part of the run that a merge moves
    int axis_ = 0;
    int64_t low_[2] = {0, 0};
    int64_t high_[2] = {0, 0};
};

// The grid of one point set: an open-addressing map (linear probing, at most half full)
// from cell key to the cell's points. A cell of few points keeps them as a circular chain
// of positions through `next_`, ascending from the one after the slot's `last`; once a
// cell reaches `crowded` points they move into a StripIndex if they lie along a narrow
// strip, else into a 2-d tree of the cell (see `insert`), so that searches in cells
// packed with points need not measure them all. On spread-out input nearly every cell a
// search visits is empty, so a bit filter with eight bits per slot, small enough to stay
// in cache, answers most look-ups before the map is read: a clear bit means the key is
// absent. The points live in the shuffled copy that the grid owns; the first `filed_` of
// them are filed. Slots and filter are allocated once for the whole set and used from
// their start, so only the part in use is ever touched.
class TwoClosestPoints {
public:
    explicit TwoClosestPoints(PointSet shuffled)
        : points_(std::move(shuffled)),
          next_(std::make_unique_for_overwrite<Position[]>(points_.size())),
          nodes_(std::make_unique_for_overwrite<Node[]>(points_.size())),
          slots_(std::make_unique_for_overwrite<Slot[]>(table_size(points_.size()))),
          filter_(std::make_unique_for_overwrite<uint8_t[]>(table_size(points_.size()))) {
        if (points_.size() >= no_position) {
            throw std::bad_alloc();  // positions are 32-bit; far beyond any memory anyway
        }
        clear(table_size(0));
    }

    const Point& point(size_t position) const { return points_[position]; }
    long double side() const { return side_; }

    // Starts loading what adding a point of cell `c` will touch.
    void prefetch_add(Cell c) const {
        const size_t h = bucket_of(key_of(c, 0, 0));
        __builtin_prefetch(&slots_[h & mask_]);
        __builtin_prefetch(&filter_[(h & filter_mask_) / 8]);
    }

    // Starts loading the filter bytes that a search around cell `c` will read.
    void prefetch_search(Cell c) const {
        for (uint64_t dx = -1; dx != 2; ++dx) {
            __builtin_prefetch(&filter_[(bucket_of(key_of(c, dx, 0)) & filter_mask_) / 8]);
        }
    }

    // Files the next point of the shuffled copy, whose cell under the current radius is `c`.
    void add_point(Cell c) {
        if (2 * (keys_ + 1) > mask_ + 1) {
            clear(2 * (mask_ + 1));
            file_all();
        }
        const Point& p = points_[filed_];
        low_ = filed_ == 0 ? p : Point{std::min(low_.x, p.x), std::min(low_.y, p.y), 0};
        high_ = filed_ == 0 ? p : Point{std::max(high_.x, p.x), std::max(high_.y, p.y), 0};
        file(filed_, key_of(c, 0, 0), true);
        ++filed_;
    }

    // The position of the nearest filed point strictly closer than the radius to `p`,
    // whose cell is `c`; the first one in visiting order among equally near ones.
    // Crowded cells searched into may grow their trees.
    Position find_nearest(const Point& p, Cell c) {
        int64_t bound = radius2_;
        Position result = no_position;
        for (uint64_t dx = -1; dx != 2; ++dx) {
            for (uint64_t dy = -1; dy != 2; ++dy) {
                const Slot* slot = find(key_of(c, dx, dy));
                if (slot == nullptr) {
                    continue;
                }
                if (slot->size >= crowded) {
                    const uint32_t number = (slot->size - crowded) / 2;
                    if ((slot->size - crowded) % 2 == in_strip) {
                        strips_[number].search(p, bound, result);
                    } else {
                        search(trees_[number], p, bound, result);
                    }
                    continue;
                }
                for (Position k = next_[slot->last];; k = next_[k]) {
                    const int64_t d = dist2(points_[k], p);
                    if (d < bound) {
                        bound = d;
                        result = k;
                    }
                    if (k == slot->last) {
                        break;
                    }
                }
            }
        }
        return result;
    }

    // Re-files every point under a new radius, unless no point changes its cell (a crowd
    // that fills one cell whatever the side), in which case everything filed stays as a
    // re-filing would make it. Cells grow with the coordinates, so when the corners of
    // the filed points' range lie in one cell under both sides, so does every point, and
    // the points need not be looked at one by one.
    void rebuild(int64_t radius2) {
        const long double side = cell_side(radius2);
        bool one_cell = true;
        if (filed_ > 0) {
            const Cell low_before = cell_at(low_, side_), high_before = cell_at(high_, side_);
            const Cell low_after = cell_at(low_, side), high_after = cell_at(high_, side);
            one_cell = low_before.x == high_before.x && low_before.y == high_before.y && low_after.x == low_before.x &&
                       low_after.y == low_before.y && high_after.x == low_before.x && high_after.y == low_before.y;
        }
        bool moved = false;
        for (Position k = 0; k < filed_ && !one_cell && !moved; ++k) {
            const Cell before = cell_at(points_[k], side_), after = cell_at(points_[k], side);
            moved = before.x != after.x || before.y != after.y;
        }
        radius2_ = radius2;
        side_ = side;
        if (moved) {
            clear(table_size(filed_));
            file_all();
        }
    }

private:
    static constexpr uint32_t crowded = 24;

    struct Slot {
        uint64_t key;
        Position last;  // no_position: the slot is free
        uint32_t size;  // below `crowded`: points in the chain; else crowded + 2 * number + kind
    };
    static constexpr uint32_t in_tree = 0;
    static constexpr uint32_t in_strip = 1;

    // A crowded cell: the root of its tree, the range of its points on both axes, and the
    // points not yet in the tree, a list in ascending position through `next_` (they go
    // in when a search first needs them, so cells that no search reaches into cost no
    // tree building).
    struct Tree {
        Position root;
        int64_t low[2];
        int64_t high[2];
        Position waiting_first = no_position;
        Position waiting_last = no_position;
    };

    // The tree node of the point at the same position: its coordinates, its children
    // (smaller and larger along `axis`) and the axis it splits.
    struct Node {
        int64_t at[2];
        Position child[2];
        uint32_t axis;
    };

    // A subtree still to search, with the squared gaps to it on both axes.
    struct Pending {
        Position node;
        uint64_t gap2[2];
    };

    // Equal coordinates on a node's axis are ordered by a scramble of the positions, so
    // that many coinciding points or a line along the other axis still make a tree of
    // logarithmic depth.
    static uint32_t tie(Position k) { return k * 0x9E3779B1u; }

    static uint64_t square(uint64_t v) { return v * v; }

    // Starts loading both children of a node, one of which the walk visits next.
    void prefetch_children(const Node& node) const {
        for (const Position child : node.child) {
            if (child != no_position) {
                __builtin_prefetch(&nodes_[child]);
            }
        }
    }

    // The squared distance from v to [low, high] (0 inside); wraps like dist2 far
    // outside the tool's range.
    static uint64_t gap2(int64_t v, int64_t low, int64_t high) {
        return v < low    ? square(static_cast<uint64_t>(low) - static_cast<uint64_t>(v))
               : v > high ? square(static_cast<uint64_t>(v) - static_cast<uint64_t>(high))
                          : 0;
    }

    // Adds position k, larger than any in the tree, to a crowded cell's tree: it descends
    // from the root and becomes a leaf, splitting the longer side of the box that the
    // range of the cell and the splits above it leave. Points go in by ascending position
    // (in shuffled order, so the tree has logarithmic depth in expectation), and every
    // node holds a smaller position than the nodes below it.
    void insert(Tree& tree, Position k) {
        const Point& p = points_[k];
        const int64_t at[2] = {p.x, p.y};
        for (int axis = 0; axis < 2; ++axis) {
            tree.low[axis] = std::min(tree.low[axis], at[axis]);
            tree.high[axis] = std::max(tree.high[axis], at[axis]);
        }
        int64_t low[2] = {tree.low[0], tree.low[1]};
        int64_t high[2] = {tree.high[0], tree.high[1]};
        Position* link = &tree.root;
        while (*link != no_position) {
            Node& node = nodes_[*link];
            prefetch_children(node);
            const uint32_t axis = node.axis;
            const bool larger = at[axis] > node.at[axis] || (at[axis] == node.at[axis] && tie(k) >= tie(*link));
            (larger ? low : high)[axis] = node.at[axis];
            link = &node.child[larger];
        }
        const uint64_t wide[2] = {static_cast<uint64_t>(high[0]) - static_cast<uint64_t>(low[0]),
                                  static_cast<uint64_t>(high[1]) - static_cast<uint64_t>(low[1])};
        nodes_[k] = {{at[0], at[1]}, {no_position, no_position}, wide[1] > wide[0] ? 1u : 0u};
        *link = k;
    }

    // Puts position k, the largest so far, on a crowded cell's waiting list.
    void wait(Tree& tree, Position k) {
        const Point& p = points_[k];
        tree.low[0] = std::min(tree.low[0], p.x);
        tree.low[1] = std::min(tree.low[1], p.y);
        tree.high[0] = std::max(tree.high[0], p.x);
        tree.high[1] = std::max(tree.high[1], p.y);
        next_[k] = no_position;
        (tree.waiting_last == no_position ? tree.waiting_first : next_[tree.waiting_last]) = k;
        tree.waiting_last = k;
    }

    // Lowers `bound` to the least squared distance below it in a crowded cell, with
    // `result` its smallest position, if there is such a point: what a scan of the cell
    // in position order with strict comparison finds. The search descends towards `p`
    // and returns to a subtree skipped on the way only while the gaps to it could still
    // give a nearer point, or an equally near one of smaller position (every position in
    // a subtree is at least its root's).
    void search(Tree& tree, const Point& p, int64_t& bound, Position& result) {
        const int64_t q[2] = {p.x, p.y};
        const uint64_t range_gap2[2] = {gap2(q[0], tree.low[0], tree.high[0]), gap2(q[1], tree.low[1], tree.high[1])};
        if (static_cast<int64_t>(range_gap2[0] + range_gap2[1]) >= bound) {
            return;
        }
        for (Position k = tree.waiting_first; k != no_position; k = next_[k]) {
            insert(tree, k);
        }
        tree.waiting_first = tree.waiting_last = no_position;
        const Pending whole{tree.root, {range_gap2[0], range_gap2[1]}};
        int64_t best = bound;
        Position best_position = no_position;
        const auto worth = [&](const uint64_t g[2], Position root) {
            const int64_t lower = static_cast<int64_t>(g[0] + g[1]);
            return lower < best || (lower == best && best_position != no_position && root < best_position);
        };
        pending_.clear();
        pending_.push_back(whole);
        while (!pending_.empty()) {
            const Pending next = pending_.back();
            pending_.pop_back();
            if (!worth(next.gap2, next.node)) {
                continue;
            }
            for (Position k = next.node; k != no_position;) {
                const Node& node = nodes_[k];
                prefetch_children(node);
                const int64_t d = dist2({node.at[0], node.at[1], 0}, p);
                if (d < best || (d == best && best_position != no_position && k < best_position)) {
                    best = d;
                    best_position = k;
                }
                const uint32_t axis = node.axis;
                const bool larger = q[axis] >= node.at[axis];
                const Position far = node.child[!larger];
                if (far != no_position) {
                    Pending skipped = next;
                    skipped.gap2[axis] = square(larger ? static_cast<uint64_t>(q[axis]) - static_cast<uint64_t>(node.at[axis])
                                                       : static_cast<uint64_t>(node.at[axis]) - static_cast<uint64_t>(q[axis]));
                    skipped.node = far;
                    if (worth(skipped.gap2, far)) {
                        pending_.push_back(skipped);
                    }
                }
                k = node.child[larger];
                if (k != no_position && !worth(next.gap2, k)) {
                    break;
                }
            }
        }
        if (best_position != no_position) {
            bound = best;
            result = best_position;
        }
    }

    static size_t table_size(size_t points) {
        size_t capacity = 16;
        while (capacity < 2 * (points + 1)) {
            capacity *= 2;
        }
        return capacity;
    }

    // Keys that differ only in their last three bits (cells of one column, whose keys
    // follow each other) share a block of eight consecutive slots and filter bits, so
    // the three cells of a column that a search visits lie close together; blocks are
    // scattered by a 64-bit mix of the rest of the key.
    static size_t bucket_of(uint64_t key) {
        uint64_t h = key >> 3;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ULL;
        h ^= h >> 33;
        return static_cast<size_t>((h << 3) | (key & 7));
    }

    const Slot* find(uint64_t key) const {
        const size_t h = bucket_of(key);
        if ((filter_[(h & filter_mask_) / 8] & (1u << (h % 8))) == 0) {
            return nullptr;
        }
        for (size_t i = h & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.last == no_position) {
                return nullptr;
            }
            if (slot.key == key) {
                return &slot;
            }
        }
    }

    // Files position k, the largest so far, under `key`. Strips merge their tail as it
    // grows, unless `merge` is off (a re-filing of every point, which settles them all at
    // the end).
    void file(Position k, uint64_t key, bool merge) {
        const size_t h = bucket_of(key);
        filter_[(h & filter_mask_) / 8] |= static_cast<uint8_t>(1u << (h % 8));
        for (size_t i = h & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.last == no_position) {
                slot = {key, k, 1};
                next_[k] = k;
                ++keys_;
                return;
            }
            if (slot.key != key) {
                continue;
            }
            if (slot.size >= crowded) {
                const uint32_t number = (slot.size - crowded) / 2;
                if ((slot.size - crowded) % 2 == in_strip) {
                    strips_[number].add(points_[k], k, merge);
                } else {
                    wait(trees_[number], k);
                }
                return;
            }
            next_[k] = next_[slot.last];
            next_[slot.last] = k;
            slot.last = k;
            if (++slot.size == crowded) {
                index_cell(slot);
            }
            return;
        }
    }

    // Moves a cell's chain into a new index: a StripIndex if its range is at least 16
    // times as long one way as the other, else a tree whose box starts as that range.
    void index_cell(Slot& slot) {
        const Point& first = points_[slot.last];
        Tree tree{no_position, {first.x, first.y}, {first.x, first.y}};
        for (Position k = next_[slot.last];; k = next_[k]) {
            tree.low[0] = std::min(tree.low[0], points_[k].x);
            tree.low[1] = std::min(tree.low[1], points_[k].y);
            tree.high[0] = std::max(tree.high[0], points_[k].x);
            tree.high[1] = std::max(tree.high[1], points_[k].y);
            if (k == slot.last) {
                break;
            }
        }
        const uint64_t wide[2] = {static_cast<uint64_t>(tree.high[0]) - static_cast<uint64_t>(tree.low[0]),
                                  static_cast<uint64_t>(tree.high[1]) - static_cast<uint64_t>(tree.low[1])};
        if (wide[0] / 16 >= wide[1] || wide[1] / 16 >= wide[0]) {
            StripIndex& index = strips_.emplace_back();
            for (Position k = next_[slot.last];; k = next_[k]) {
                index.add(points_[k], k, false);
                if (k == slot.last) {
                    break;
                }
            }
            index.settle();
            slot.size = crowded + 2 * static_cast<uint32_t>(strips_.size() - 1) + in_strip;
            return;
        }
        for (Position k = next_[slot.last];; k = next_[k]) {
            insert(tree, k);
            if (k == slot.last) {
                break;
            }
        }
        trees_.push_back(tree);
        slot.size = crowded + 2 * static_cast<uint32_t>(trees_.size() - 1) + in_tree;
    }

    // Re-files every filed point; keys are computed a few points ahead so that their
    // slots are already on their way into the cache when they are written.
    void file_all() {
        constexpr Position ahead = 16;
        uint64_t keys[ahead];
        const auto prefetch = [this](uint64_t key) {
            const size_t h = bucket_of(key);
            __builtin_prefetch(&slots_[h & mask_]);
            __builtin_prefetch(&filter_[(h & filter_mask_) / 8]);
        };
        for (Position k = 0; k < std::min(ahead, filed_); ++k) {
            keys[k] = key_of(cell_at(points_[k], side_), 0, 0);
            prefetch(keys[k]);
        }
        for (Position k = 0; k < filed_; ++k) {
            const uint64_t key = keys[k % ahead];
            if (k + ahead < filed_) {
                keys[k % ahead] = key_of(cell_at(points_[k + ahead], side_), 0, 0);
                prefetch(keys[k % ahead]);
            }
            file(k, key, false);
        }
        for (StripIndex& index : strips_) {
            index.settle();
        }
    }

    // Empties the map, the filter and the crowded cells' trees and sets their size:
    // `capacity` slots, and 8 * `capacity` filter bits.
    void clear(size_t capacity) {
        mask_ = capacity - 1;
        filter_mask_ = 8 * capacity - 1;
        keys_ = 0;
        for (size_t i = 0; i < capacity; ++i) {
            slots_[i].last = no_position;
        }
        std::fill_n(filter_.get(), capacity, uint8_t{0});
        trees_.clear();
        strips_.clear();
    }

    PointSet points_;
    std::unique_ptr<Position[]> next_;
    std::unique_ptr<Node[]> nodes_;  // touched only for points in crowded cells
    std::unique_ptr<Slot[]> slots_;
    std::unique_ptr<uint8_t[]> filter_;
    std::vector<Tree> trees_;
    std::vector<StripIndex> strips_;
    std::vector<Pending> pending_;  // a search's subtrees still to visit
    size_t mask_ = 0;
    size_t filter_mask_ = 0;
    size_t keys_ = 0;
    Position filed_ = 0;
    Point low_;   // the least coordinates of the filed points on each axis
    Point high_;  // and the greatest
    int64_t radius2_ = max_value;
    long double side_ = cell_side(max_value);
};

PointSet shuffled_copy(const PointSet& set, std::mt19937& engine) {
    PointSet copy = set;
    shuffle(engine, copy);
    return copy;
}

}  // namespace

std::pair<int64_t, int64_t> get_cell(const Point& p, int64_t radius2) {
    const Cell c = cell_at(p, cell_side(radius2));
    return {c.x, c.y};
}

uint64_t get_hash(std::pair<int64_t, int64_t> cell) {
    return key_of({cell.first, cell.second}, 0, 0);
}

std::optional<PointPair> solve_fast(const PointSet& first, const PointSet& second) {
    if (first.empty() || second.empty()) {
        return std::nullopt;
    }
    std::mt19937 engine(0);
    PointSet a = shuffled_copy(first, engine);
    PointSet b = shuffled_copy(second, engine);
    const size_t size_a = a.size();
    const size_t size_b = b.size();
    TwoClosestPoints grid_a(std::move(a));
    TwoClosestPoints grid_b(std::move(b));

    // The cells of the points a few rounds ahead are computed early and their slots
    // prefetched; a rebuild in between changes the side and makes the cell stale.
    constexpr size_t ahead = 8;
    struct Upcoming {
        Cell cell;
        size_t side_version;
    };
    Upcoming upcoming_a[ahead], upcoming_b[ahead];
    size_t side_version = 0;
    const auto look_ahead = [&](size_t round) {
        if (round < size_a) {
            const Cell c = cell_at(grid_a.point(round), grid_a.side());
            upcoming_a[round % ahead] = {c, side_version};
            grid_a.prefetch_add(c);
            grid_b.prefetch_search(c);
        }
        if (round < size_b) {
            const Cell c = cell_at(grid_b.point(round), grid_b.side());
            upcoming_b[round % ahead] = {c, side_version};
            grid_b.prefetch_add(c);
            grid_a.prefetch_search(c);
        }
    };
    const auto cell_of = [&](const Upcoming& u, const Point& p, long double side) {
        return u.side_version == side_version ? u.cell : cell_at(p, side);
    };

    int64_t best = max_value;
    Position best_a = no_position;
    Position best_b = no_position;
    const size_t rounds = std::max(size_a, size_b);
    for (size_t round = 0; round < ahead; ++round) {
        look_ahead(round);
    }
    for (Position i = 0; i < rounds; ++i) {
        bool improved = false;
        // Both grids always share one radius, so a point's cell is the same in either.
        if (i < size_a) {
            const Point& p = grid_a.point(i);
            const Cell c = cell_of(upcoming_a[i % ahead], p, grid_a.side());
            grid_a.add_point(c);
            const Position q = grid_b.find_nearest(p, c);
            if (q != no_position && dist2(p, grid_b.point(q)) < best) {
                best = dist2(p, grid_b.point(q));
                best_a = i;
                best_b = q;
                improved = true;
            }
        }
        if (i < size_b) {
            const Point& q = grid_b.point(i);
            const Cell c = cell_of(upcoming_b[i % ahead], q, grid_b.side());
            grid_b.add_point(c);
            const Position p = grid_a.find_nearest(q, c);
            if (p != no_position && dist2(grid_a.point(p), q) < best) {
                best = dist2(grid_a.point(p), q);
                best_a = p;
                best_b = i;
                improved = true;
            }
        }
        if (improved) {
            // At 0 nothing in range can be accepted any more and no rebuild would follow;
            // below 0 (wrapped distances of far out-of-range coordinates) likewise stop.
            if (best <= 0) {
                break;
            }
            grid_a.rebuild(best);
            grid_b.rebuild(best);
            ++side_version;
        }
        look_ahead(i + ahead);
    }
    if (best_a == no_position) {
        return std::nullopt;
    }
    return PointPair{grid_a.point(best_a), grid_b.point(best_b)};
}
