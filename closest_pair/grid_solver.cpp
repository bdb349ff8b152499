// Exact bichromatic closest pair by a randomized incremental grid: the points of the two
// sets are added in shuffled order (MT19937, seed 0), one of each per round, into one hash
// grid per set whose cell side is the square root of the best squared distance so far;
// each new point searches the 3 x 3 cells around it in the other set's grid, and both
// grids are re-filed after every round that lowered the best. Expected O(n) on spread-out
// input; O(|A|·|B|) when one set crowds a few cells. Verified against a plain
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

// A crowded cell's points ordered by x: a sorted run and a short tail of later additions
// in arrival order, merged into the run once it outgrows the square root of the run, plus
// the y-range of all of them. A search scans the tail, then walks outward from the query's
// x on both sides and stops on a side once the x-distance and the y-distance to the range
// alone cannot beat the best found; it returns the least (squared distance, position),
// which is what a scan of the cell in position order with strict comparison returns.
class CellIndex {
public:
    struct Entry {
        int64_t x;
        int64_t y;
        Position position;
    };

    void add(const Point& p, Position position, bool merge) {
        if (sorted_.empty() && tail_.empty()) {
            y_low_ = y_high_ = p.y;
        }
        y_low_ = std::min(y_low_, p.y);
        y_high_ = std::max(y_high_, p.y);
        tail_.push_back({p.x, p.y, position});
        if (merge && tail_.size() > 16 && tail_.size() * tail_.size() > sorted_.size()) {
            settle();
        }
    }

    // Moves the tail into the sorted run.
    void settle() {
        const auto by_x = [](const Entry& a, const Entry& b) { return a.x < b.x; };
        std::sort(tail_.begin(), tail_.end(), by_x);
        const size_t middle = sorted_.size();
        sorted_.insert(sorted_.end(), tail_.begin(), tail_.end());
        std::inplace_merge(sorted_.begin(), sorted_.begin() + static_cast<ptrdiff_t>(middle), sorted_.end(), by_x);
        tail_.clear();
    }

    // Lowers `bound` to the least squared distance below it, with `result` its smallest
    // position, if the cell holds such a point.
    void search(const Point& p, int64_t& bound, Position& result) const {
        int64_t best = bound;
        Position best_position = no_position;
        const auto consider = [&](const Entry& e) {
            const int64_t d = dist2({e.x, e.y, 0}, p);
            if (d < best || (d == best && best_position != no_position && e.position < best_position)) {
                best = d;
                best_position = e.position;
            }
        };
        // A point whose lower bound is below the best, or equal to a best already found
        // (a tie it might win by position), is still worth measuring.
        const auto worth = [&](uint64_t dx) {
            const int64_t lower = static_cast<int64_t>(dx * dx + gap_y2(p.y));
            return lower < best || (lower == best && best_position != no_position);
        };
        for (const Entry& e : tail_) {
            consider(e);
        }
        const auto first_right = std::lower_bound(sorted_.begin(), sorted_.end(), p.x,
                                                  [](const Entry& e, int64_t x) { return e.x < x; });
        for (auto it = first_right; it != sorted_.end(); ++it) {
            if (!worth(static_cast<uint64_t>(it->x) - static_cast<uint64_t>(p.x))) {
                break;
            }
            consider(*it);
        }
        for (auto it = first_right; it != sorted_.begin();) {
            --it;
            if (!worth(static_cast<uint64_t>(p.x) - static_cast<uint64_t>(it->x))) {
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
    // The squared distance from y to the cell's y-range (0 inside it); wraps like dist2
    // for coordinates far outside the tool's range.
    uint64_t gap_y2(int64_t y) const {
        const uint64_t gap = y < y_low_    ? static_cast<uint64_t>(y_low_) - static_cast<uint64_t>(y)
                             : y > y_high_ ? static_cast<uint64_t>(y) - static_cast<uint64_t>(y_high_)
                                           : 0;
        return gap * gap;
    }

    std::vector<Entry> sorted_;
    std::vector<Entry> tail_;
    int64_t y_low_ = 0;
    int64_t y_high_ = 0;
};

// The grid of one point set: an open-addressing map (linear probing, at most half full)
// from cell key to the cell's points. A cell of few points keeps them as a circular chain
// of positions through `next_`, ascending from the one after the slot's `last`; once a
// cell reaches `crowded` points it gets a CellIndex instead, so that searches in cells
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
        file(filed_, key_of(c, 0, 0), true);
        ++filed_;
    }

    // The position of the nearest filed point strictly closer than the radius to `p`,
    // whose cell is `c`; the first one in visiting order among equally near ones.
    Position find_nearest(const Point& p, Cell c) const {
        int64_t bound = radius2_;
        Position result = no_position;
        for (uint64_t dx = -1; dx != 2; ++dx) {
            for (uint64_t dy = -1; dy != 2; ++dy) {
                const Slot* slot = find(key_of(c, dx, dy));
                if (slot == nullptr) {
                    continue;
                }
                if (slot->size >= crowded) {
                    indexes_[slot->size - crowded].search(p, bound, result);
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

    void rebuild(int64_t radius2) {
        radius2_ = radius2;
        side_ = cell_side(radius2);
        clear(table_size(filed_));
        file_all();
    }

private:
    static constexpr uint32_t crowded = 24;

    struct Slot {
        uint64_t key;
        Position last;  // no_position: the slot is free
        uint32_t size;  // below `crowded`: points in the chain; else crowded + index number
    };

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

    // Files position k under `key`. Crowded cells merge their index's tail as it grows,
    // unless `merge` is off (a re-filing of every point, which settles them all at the end).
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
                indexes_[slot.size - crowded].add(points_[k], k, merge);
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

    // Moves a cell's chain into a new CellIndex.
    void index_cell(Slot& slot) {
        CellIndex& index = indexes_.emplace_back();
        for (Position k = next_[slot.last];; k = next_[k]) {
            index.add(points_[k], k, false);
            if (k == slot.last) {
                break;
            }
        }
        index.settle();
        slot.size = crowded + static_cast<uint32_t>(indexes_.size() - 1);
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
        for (CellIndex& index : indexes_) {
            index.settle();
        }
    }

    // Empties the map, the filter and the crowded cells' indexes and sets their size:
    // `capacity` slots, and 8 * `capacity` filter bits.
    void clear(size_t capacity) {
        mask_ = capacity - 1;
        filter_mask_ = 8 * capacity - 1;
        keys_ = 0;
        for (size_t i = 0; i < capacity; ++i) {
            slots_[i].last = no_position;
        }
        std::fill_n(filter_.get(), capacity, uint8_t{0});
        indexes_.clear();
    }

    PointSet points_;
    std::unique_ptr<Position[]> next_;
    std::unique_ptr<Slot[]> slots_;
    std::unique_ptr<uint8_t[]> filter_;
    std::vector<CellIndex> indexes_;
    size_t mask_ = 0;
    size_t filter_mask_ = 0;
    size_t keys_ = 0;
    Position filed_ = 0;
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
