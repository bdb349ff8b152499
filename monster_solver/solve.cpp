// Smallest hero group by a sweep over hit points: heroes enter a pool in descending
// (hp, dmg) order; a split position divides the pool into the lower part and the upper
// part (the k largest damage values) and moves, once per group of equal hp, until the
// upper part is the fewest values whose total reaches ceil(H / hp).
//
// The pool is an ordered multiset whose equal values keep their order of insertion. All
// its elements are known in advance, so each gets its final place in that order (its rank:
// by dmg, then by insertion) and the pool is the set of ranks inserted so far, kept in a
// 64-ary bit tree: insertion, successor and predecessor in O(log64 n), and the split is a
// rank, which no insertion moves. The upper part is always the k highest ranks inserted
// (an insertion above the split swaps the split's element for the new one), so the order in
// which the records of one hp group enter does not change the evaluation after the group:
// large tests sort by hp alone. O(n log n) per test, O(n) memory, and no set-up beyond the
// test's size: up to 64 heroes live on the stack with a one-word pool, up to
// comparison_sort_limit keys take a comparison sort, and larger tests radix sorts, in
// arrays that large tests take in huge pages (large_array.h).
// Verified against an exhaustive search over every group, and against a literal
// std::multiset sweep on many tiny and on large random tests, across both thresholds.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

#include "horde.h"
#include "large_array.h"

namespace {

// Tests of up to this many heroes take the one-word pool.
constexpr uint32_t small_limit = 64;

// Below this many keys a comparison sort beats the radix sort's count tables.
constexpr size_t comparison_sort_limit = 256;

// Sorts unsigned keys stably by their bits from `low_bit` up: least significant digit
// first, 11 bits per pass, as many passes as the largest key needs, skipping digits that all
// keys share. `scratch` (as long as `keys`) is working space.
template <typename Key>
void radix_sort(LargeArray<Key>& keys, LargeArray<Key>& scratch, int low_bit) {
    constexpr int digit_bits = 11;
    constexpr Key mask = (Key{1} << digit_bits) - 1;
    Key any = 0;
    for (Key key : keys) any |= key;
    const int passes = (std::bit_width(static_cast<Key>(any >> low_bit)) + digit_bits - 1) / digit_bits;
    std::vector<std::array<uint32_t, mask + 1>> counts(static_cast<size_t>(passes));
    for (Key key : keys) {
        for (int p = 0; p < passes; ++p) ++counts[static_cast<size_t>(p)][(key >> (low_bit + p * digit_bits)) & mask];
    }
    for (int p = 0; p < passes; ++p) {
        const int shift = low_bit + p * digit_bits;
        auto& count = counts[static_cast<size_t>(p)];
        if (count[(keys[0] >> shift) & mask] == keys.size()) continue;
        uint32_t start = 0;
        for (uint32_t& c : count) start += std::exchange(c, start);
        for (Key key : keys) scratch[count[(key >> shift) & mask]++] = key;
        keys.swap(scratch);
    }
}

// The keys in that order, or by a comparison sort of the whole keys when they are few, which
// orders equal high parts by their low bits: the same order where those are the keys'
// positions, ascending, and a harmless one where they are the dmg of records with equal hp.
// Leaves `scratch` as long as `keys`.
template <typename Key>
void sort_keys(LargeArray<Key>& keys, LargeArray<Key>& scratch, int low_bit) {
    scratch.resize(keys.size());
    if (keys.size() < comparison_sort_limit) {
        std::sort(keys.begin(), keys.end());
    } else {
        radix_sort(keys, scratch, low_bit);
    }
}

// A set of integers in [0, size): level 0 holds one bit per integer, each higher level one
// bit per non-empty word of the level below.
class BitTree {
public:
    static constexpr uint32_t none = std::numeric_limits<uint32_t>::max();

    explicit BitTree(uint32_t size) {
        uint32_t words = size;
        do {
            words = (words + 63) / 64;
            levels_.emplace_back(words, 0);
        } while (words > 1);
    }

    void insert(uint32_t x) {
        for (auto& level : levels_) {
            uint64_t& word = level[x / 64];
            const bool marked_above = word != 0;
            word |= uint64_t{1} << (x % 64);
            if (marked_above) return;
            x /= 64;
        }
    }

    // The smallest element above x, or none.
    uint32_t next(uint32_t x) const {
        size_t h = 0;
        for (; h < levels_.size(); ++h, x /= 64) {
            const unsigned bit = x % 64;
            const uint64_t above = bit == 63 ? 0 : levels_[h][x / 64] >> (bit + 1) << (bit + 1);
            if (above != 0) {
                x = x / 64 * 64 + static_cast<uint32_t>(std::countr_zero(above));
                break;
            }
        }
        if (h == levels_.size()) return none;
        while (h-- > 0) x = x * 64 + static_cast<uint32_t>(std::countr_zero(levels_[h][x]));
        return x;
    }

    // The largest element below x, or none.
    uint32_t prev(uint32_t x) const {
        size_t h = 0;
        for (; h < levels_.size(); ++h, x /= 64) {
            const unsigned bit = x % 64;
            const uint64_t below = levels_[h][x / 64] & ((uint64_t{1} << bit) - 1);
            if (below != 0) {
                x = x / 64 * 64 + 63 - static_cast<uint32_t>(std::countl_zero(below));
                break;
            }
        }
        if (h == levels_.size()) return none;
        while (h-- > 0) x = x * 64 + 63 - static_cast<uint32_t>(std::countl_zero(levels_[h][x]));
        return x;
    }

private:
    std::vector<std::vector<uint64_t>> levels_;
};

// The pool of a test of up to 64 heroes: one bit per rank, the same operations as BitTree.
class WordPool {
public:
    static constexpr uint32_t none = std::numeric_limits<uint32_t>::max();

    void insert(uint32_t x) { bits_ |= uint64_t{1} << x; }

    uint32_t next(uint32_t x) const {
        const uint64_t above = x == 63 ? 0 : bits_ >> (x + 1) << (x + 1);
        return above == 0 ? none : static_cast<uint32_t>(std::countr_zero(above));
    }

    uint32_t prev(uint32_t x) const {
        const uint64_t below = bits_ & ((uint64_t{1} << x) - 1);
        return below == 0 ? none : 63 - static_cast<uint32_t>(std::countl_zero(below));
    }

private:
    uint64_t bits_ = 0;
};

// The sweep over records already in processing order: hp_of(i) is the hp of the i-th record
// to enter the pool, rank_of(i) its rank in the pool order, value(r) the dmg of rank r.
// `pool` starts empty and has room for `count` ranks.
template <typename Pool, typename HpOf, typename RankOf, typename Value>
int sweep(int H, uint32_t count, Pool& pool, HpOf hp_of, RankOf rank_of, Value value) {
    // The pool's first element, 0, lies before every rank; the first insertion moves the split
    // onto the new element and removes the 0, so the sweep starts after that first record.
    pool.insert(rank_of(0));
    uint32_t split = rank_of(0);
    int64_t k = 1;
    int64_t sum = value(split);

    constexpr int64_t none = 1000000000;
    int64_t best = none;
    for (uint32_t first = 0, last = 1; first < count; first = last) {
        const int64_t a = hp_of(first);
        const int64_t need = (H + a - 1) / a;
        for (; last < count && hp_of(last) == a; ++last) {
            const uint32_t r = rank_of(last);
            pool.insert(r);
            if (r > split) {  // the new value is >= the value at the split
                sum += value(r) - value(split);
                split = pool.next(split);
            }
        }
        if (best == none) {
            for (uint32_t before; sum < need && (before = pool.prev(split)) != Pool::none;) {
                split = before;
                ++k;
                sum += value(split);
            }
        }
        while (sum - value(split) >= need) {
            sum -= value(split);
            split = pool.next(split);
            --k;
        }
        if (sum >= need) best = std::min(best, k);
    }
    return best == none ? -1 : static_cast<int>(best);
}

// Up to 64 heroes: both orders sorted in arrays on the stack, the pool one word; nothing is
// set up beyond the n records.
int solve_small(int H, uint32_t count, const std::vector<int>& hp, const std::vector<int>& dmg) {
    constexpr int index_bits = std::bit_width(small_limit - 1);
    std::array<uint64_t, small_limit> heroes, order;
    std::array<uint8_t, small_limit> rank;
    for (uint32_t i = 0; i < count; ++i) {
        heroes[i] = static_cast<uint64_t>(hp[i]) << 32 | static_cast<uint64_t>(dmg[i]);
    }
    std::sort(heroes.begin(), heroes.begin() + count, std::greater<>());
    for (uint32_t i = 0; i < count; ++i) order[i] = (heroes[i] & 0xffffffff) << index_bits | i;
    std::sort(order.begin(), order.begin() + count);
    for (uint32_t r = 0; r < count; ++r) rank[order[r] & (small_limit - 1)] = static_cast<uint8_t>(r);
    WordPool pool;
    return sweep(
        H, count, pool, [&heroes](uint32_t i) { return static_cast<int64_t>(heroes[i] >> 32); },
        [&rank](uint32_t i) { return uint32_t{rank[i]}; },
        [&order](uint32_t r) { return static_cast<int64_t>(order[r] >> index_bits); });
}

// Any number of heroes, with sort keys of type Key, wide enough for hp above dmg_bits bits
// of dmg and for dmg above index_bits bits of a record's position.
template <typename Key>
int solve_with_keys(int H, uint32_t count, const std::vector<int>& hp, const std::vector<int>& dmg, int dmg_bits,
                    int index_bits) {
    const Key dmg_mask = static_cast<Key>((uint64_t{1} << dmg_bits) - 1);
    const Key index_mask = static_cast<Key>((uint64_t{1} << index_bits) - 1);

    // Processing order: descending hp; heroes[i] is the i-th record to enter the pool.
    LargeArray<Key> heroes(count), scratch;
    for (uint32_t i = 0; i < count; ++i) {
        heroes[i] = static_cast<Key>(static_cast<Key>(hp[i]) << dmg_bits | static_cast<Key>(dmg[i]));
    }
    sort_keys(heroes, scratch, dmg_bits);
    std::reverse(heroes.begin(), heroes.end());

    // Pool order: ascending dmg, equal values in order of insertion (the sort is stable).
    // order[r] holds the dmg of the element of rank r above its position.
    LargeArray<Key> order(count);
    for (uint32_t i = 0; i < count; ++i) order[i] = static_cast<Key>((heroes[i] & dmg_mask) << index_bits | i);
    sort_keys(order, scratch, index_bits);
    LargeArray<Key>& rank = scratch;  // the sorts are done: rank[i] is the rank of record i
    for (uint32_t r = 0; r < count; ++r) rank[order[r] & index_mask] = r;

    BitTree pool(count);
    return sweep(
        H, count, pool, [&heroes, dmg_bits](uint32_t i) { return static_cast<int64_t>(heroes[i] >> dmg_bits); },
        [&rank](uint32_t i) { return static_cast<uint32_t>(rank[i]); },
        [&order, index_bits](uint32_t r) { return static_cast<int64_t>(order[r] >> index_bits); });
}

}  // namespace

int solve(int H, int n, const std::vector<int>& hp, const std::vector<int>& dmg) {
    if (n <= 0) return -1;
    const uint32_t count = static_cast<uint32_t>(n);
    if (count <= small_limit) return solve_small(H, count, hp, dmg);
    int hp_max = 0, dmg_max = 0;
    for (uint32_t i = 0; i < count; ++i) {
        hp_max = std::max(hp_max, hp[i]);
        dmg_max = std::max(dmg_max, dmg[i]);
    }
    const int hp_bits = std::bit_width(static_cast<uint32_t>(hp_max));
    const int dmg_bits = std::bit_width(static_cast<uint32_t>(dmg_max));
    const int index_bits = std::bit_width(count - 1);
    // Narrow keys halve the sorts' memory traffic whenever they fit.
    if (hp_bits + dmg_bits <= 32 && dmg_bits + index_bits <= 32) {
        return solve_with_keys<uint32_t>(H, count, hp, dmg, dmg_bits, index_bits);
    }
    return solve_with_keys<uint64_t>(H, count, hp, dmg, dmg_bits, index_bits);
}
