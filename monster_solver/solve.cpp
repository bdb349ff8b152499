// Smallest hero group by a sweep over hit points: heroes enter a pool in descending hp
// order, and once per group of equal hp a split moves until the upper part of the pool is
// the fewest damage values whose total reaches ceil(H / hp). The pool is a bit tree over
// the elements' final ranks. O(n log n) per test, O(n) memory, no set-up beyond the test's
// size (docs/monster-fight.md). Verified against an exhaustive search over every group and
// a literal std::multiset sweep, across every size threshold (tests/solve_test.cpp).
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

// Up to this many keys an insertion sort beats the radix sort's count tables.
constexpr size_t insertion_sort_limit = 16;

// Sorts keys[0 .. n) stably by their bits from `low_bit` up, into keys or scratch (as long
// as keys); returns where the sorted keys are. Few keys take an insertion sort of the whole
// keys, which orders equal high parts by their low bits: the same order where those are
// the keys' positions, ascending, and a harmless one where they are the dmg of records
// with equal hp. Otherwise least significant digit first, with digits of about log2(n)
// bits (6 to 11), as many passes as the largest key needs, skipping digits that all keys
// share: a pass costs n plus the digit's 2^bits counters.
template <typename Key>
Key* sort_keys(Key* keys, Key* scratch, size_t n, int low_bit) {
    if (n <= insertion_sort_limit) {
        for (size_t i = 1; i < n; ++i) {
            const Key key = keys[i];
            size_t j = i;
            for (; j > 0 && keys[j - 1] > key; --j) keys[j] = keys[j - 1];
            keys[j] = key;
        }
        return keys;
    }
    constexpr int max_digit_bits = 11, max_passes = (sizeof(Key) * 8 + 5) / 6;
    const int digit_bits = std::clamp(static_cast<int>(std::bit_width(n)), 6, max_digit_bits);
    const Key mask = static_cast<Key>((Key{1} << digit_bits) - 1);
    Key any = 0;
    for (size_t i = 0; i < n; ++i) any |= keys[i];
    const int passes = (static_cast<int>(std::bit_width(static_cast<Key>(any >> low_bit))) + digit_bits - 1) / digit_bits;
    std::array<std::array<uint32_t, size_t{1} << max_digit_bits>, max_passes> counts;
    for (int p = 0; p < passes; ++p) std::fill_n(counts[static_cast<size_t>(p)].begin(), size_t{mask} + 1, 0u);
    for (size_t i = 0; i < n; ++i) {
        for (int p = 0; p < passes; ++p) ++counts[static_cast<size_t>(p)][(keys[i] >> (low_bit + p * digit_bits)) & mask];
    }
    for (int p = 0; p < passes; ++p) {
        const int shift = low_bit + p * digit_bits;
        auto& count = counts[static_cast<size_t>(p)];
        if (count[(keys[0] >> shift) & mask] == n) continue;
        uint32_t start = 0;
        for (size_t d = 0; d <= mask; ++d) start += std::exchange(count[d], start);
        for (size_t i = 0; i < n; ++i) scratch[count[(keys[i] >> shift) & mask]++] = keys[i];
        std::swap(keys, scratch);
    }
    return keys;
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
            const uint64_t above = levels_[h][x / 64] & (~uint64_t{1} << (x % 64));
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
        const uint64_t above = bits_ & (~uint64_t{1} << x);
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
    std::array<uint64_t, small_limit> keys, scratch, order_keys;
    for (uint32_t i = 0; i < count; ++i) {
        keys[i] = static_cast<uint64_t>(hp[i]) << 32 | static_cast<uint64_t>(dmg[i]);
    }
    // Processing order: descending hp; heroes[i] is the i-th record to enter the pool.
    uint64_t* heroes = sort_keys(keys.data(), scratch.data(), count, 32);
    std::reverse(heroes, heroes + count);
    uint64_t* const spare = heroes == keys.data() ? scratch.data() : keys.data();
    for (uint32_t i = 0; i < count; ++i) order_keys[i] = (heroes[i] & 0xffffffff) << index_bits | i;
    const uint64_t* const order = sort_keys(order_keys.data(), spare, count, index_bits);
    std::array<uint8_t, small_limit> rank;
    for (uint32_t r = 0; r < count; ++r) rank[order[r] & (small_limit - 1)] = static_cast<uint8_t>(r);
    WordPool pool;
    return sweep(
        H, count, pool, [heroes](uint32_t i) { return static_cast<int64_t>(heroes[i] >> 32); },
        [&rank](uint32_t i) { return uint32_t{rank[i]}; },
        [order](uint32_t r) { return static_cast<int64_t>(order[r] >> index_bits); });
}

// Any number of heroes, with sort keys of type Key, wide enough for hp above dmg_bits bits
// of dmg and for dmg above index_bits bits of a record's position.
template <typename Key>
int solve_with_keys(int H, uint32_t count, const std::vector<int>& hp, const std::vector<int>& dmg, int dmg_bits,
                    int index_bits) {
    const Key dmg_mask = static_cast<Key>((uint64_t{1} << dmg_bits) - 1);
    const Key index_mask = static_cast<Key>((uint64_t{1} << index_bits) - 1);

    // Processing order: descending hp; heroes[i] is the i-th record to enter the pool.
    LargeArray<Key> first(count), second(count), third(count);
    for (uint32_t i = 0; i < count; ++i) {
        first[i] = static_cast<Key>(static_cast<Key>(hp[i]) << dmg_bits | static_cast<Key>(dmg[i]));
    }
    Key* const heroes = sort_keys(first.data(), second.data(), count, dmg_bits);
    std::reverse(heroes, heroes + count);

    // Pool order: ascending dmg, equal values in order of insertion (the sort is stable).
    // order[r] holds the dmg of the element of rank r above its position.
    Key* const spare = heroes == first.data() ? second.data() : first.data();
    for (uint32_t i = 0; i < count; ++i) third[i] = static_cast<Key>((heroes[i] & dmg_mask) << index_bits | i);
    Key* const order = sort_keys(third.data(), spare, count, index_bits);
    Key* const rank = order == third.data() ? spare : third.data();  // rank[i]: the rank of record i
    for (uint32_t r = 0; r < count; ++r) rank[order[r] & index_mask] = r;

    BitTree pool(count);
    return sweep(
        H, count, pool, [heroes, dmg_bits](uint32_t i) { return static_cast<int64_t>(heroes[i] >> dmg_bits); },
        [rank](uint32_t i) { return static_cast<uint32_t>(rank[i]); },
        [order, index_bits](uint32_t r) { return static_cast<int64_t>(order[r] >> index_bits); });
}

}  // namespace

int solve(int H, int n, const std::vector<int>& hp, const std::vector<int>& dmg) {
    if (n <= 0) return -1;
    const uint32_t count = static_cast<uint32_t>(n);
    // One hero is a group of one: hp * dmg reaches H, or nothing does.
    if (count == 1) return int64_t{hp[0]} * dmg[0] >= H ? 1 : -1;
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
