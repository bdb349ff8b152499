// Smallest hero group by a sweep over hit points: heroes enter a pool in descending hp
// order, and once per group of equal hp a split moves until the upper part of the pool is
// the fewest damage values whose total reaches ceil(H / hp). The pool is a bit tree over
// the elements' ranks. O(n log n) per test; 16 bytes a hero with the reader's two arrays,
// kept from test to test (docs/monster-fight.md). Verified against an exhaustive search
// over every group and a literal std::multiset sweep, across every size threshold and
// path of the sorts, and across tests that reuse the room (tests/solve_test.cpp).
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>

#include "horde.h"
#include "key_sorts.h"

namespace {

// Tests of up to this many heroes take the one-word pool.
constexpr uint32_t small_limit = 64;

// A set of integers in [0, size) over words kept by the caller: level 0 holds one bit per
// integer, each higher level one bit per non-empty word of the level below. Starting one
// costs a clear of its size / 64 words.
class BitTree {
public:
    static constexpr uint32_t none = std::numeric_limits<uint32_t>::max();

    BitTree(std::vector<uint64_t>& words, uint32_t size) {
        size_t total = 0;
        uint32_t count = size;
        do {
            count = (count + 63) / 64;
            start_[levels_++] = total;
            total += count;
        } while (count > 1);
        if (words.size() < total) words.resize(total);
        std::fill_n(words.begin(), total, uint64_t{0});
        words_ = words.data();
    }

    void insert(uint32_t x) {
        for (int h = 0; h < levels_; ++h) {
            uint64_t& word = level(h)[x / 64];
            const bool marked_above = word != 0;
            word |= uint64_t{1} << (x % 64);
            if (marked_above) return;
            x /= 64;
        }
    }

    // The smallest element above x, or none.
    uint32_t next(uint32_t x) const {
        int h = 0;
        for (; h < levels_; ++h, x /= 64) {
            const uint64_t above = level(h)[x / 64] & (~uint64_t{1} << (x % 64));
            if (above != 0) {
                x = x / 64 * 64 + static_cast<uint32_t>(std::countr_zero(above));
                break;
            }
        }
        if (h == levels_) return none;
        while (h-- > 0) x = x * 64 + static_cast<uint32_t>(std::countr_zero(level(h)[x]));
        return x;
    }

    // The largest element below x, or none.
    uint32_t prev(uint32_t x) const {
        int h = 0;
        for (; h < levels_; ++h, x /= 64) {
            const unsigned bit = x % 64;
            const uint64_t below = level(h)[x / 64] & ((uint64_t{1} << bit) - 1);
            if (below != 0) {
                x = x / 64 * 64 + 63 - static_cast<uint32_t>(std::countl_zero(below));
                break;
            }
        }
        if (h == levels_) return none;
        while (h-- > 0) x = x * 64 + 63 - static_cast<uint32_t>(std::countl_zero(level(h)[x]));
        return x;
    }

private:
    uint64_t* level(int h) const { return words_ + start_[h]; }

    uint64_t* words_;
    size_t start_[6];  // 64^6 > 2^32
    int levels_ = 0;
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
int solve_small(int H, uint32_t count, const int* hp, const int* dmg) {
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

}  // namespace

int HordeSolver::solve(int H, int n, int* hp_values, int* dmg_values) {
    if (n <= 0) return -1;
    const uint32_t count = static_cast<uint32_t>(n);
    // One hero is a group of one: hp * dmg reaches H, or nothing does.
    if (count == 1) return int64_t{hp_values[0]} * dmg_values[0] >= H ? 1 : -1;
    if (count <= small_limit) return solve_small(H, count, hp_values, dmg_values);
    // The values are positive ints: the same objects as unsigned ones.
    static_assert(std::is_same_v<uint32_t, unsigned>);
    uint32_t* const hp = reinterpret_cast<uint32_t*>(hp_values);
    uint32_t* const dmg = reinterpret_cast<uint32_t*>(dmg_values);
    uint32_t hp_max = 0, dmg_max = 0;
    for (uint32_t i = 0; i < count; ++i) {
        hp_max = std::max(hp_max, hp[i]);
        dmg_max = std::max(dmg_max, dmg[i]);
    }
    const int hp_bits = std::bit_width(hp_max), dmg_bits = std::bit_width(dmg_max);
    const int index_bits = std::bit_width(count - 1);
    uint32_t* const x = room_[0].at_least(count);
    uint32_t* const y = room_[1].at_least(count);

    // Processing order, descending hp (the order within equal hp does not matter): the i-th
    // record to enter the pool has heroes_hp[i] and heroes_dmg[i]; spare[0] and spare[1]
    // are the two arrays left free.
    uint32_t *heroes_hp = x, *heroes_dmg = y, *spare[2] = {hp, dmg};
    if (hp_bits + dmg_bits <= 32) {
        for (uint32_t i = 0; i < count; ++i) hp[i] = hp[i] << dmg_bits | dmg[i];
        heroes_hp = sort_keys(hp, dmg, count, dmg_bits);
        heroes_dmg = heroes_hp == hp ? dmg : hp;
        std::reverse(heroes_hp, heroes_hp + count);
        const uint32_t dmg_mask = (uint32_t{1} << dmg_bits) - 1;
        for (uint32_t i = 0; i < count; ++i) {
            heroes_dmg[i] = heroes_hp[i] & dmg_mask;
            heroes_hp[i] >>= dmg_bits;
        }
        spare[0] = x, spare[1] = y;
    } else {
        sort_pairs_into(hp, dmg, x, y, count, hp_bits);
        std::reverse(x, x + count);
        std::reverse(y, y + count);
    }

    // Pool order: ascending dmg, equal values in any order (they give the upper part the same
    // values whichever of them lies above the split). rank[i]: the rank of record i;
    // value[r]: the dmg of rank r.
    uint32_t *rank = spare[1], *value = spare[0];
    if (dmg_max < count) {  // by counting, the counters in spare[1]
        uint32_t* const start = spare[1];
        std::fill_n(start, dmg_max + 1, 0u);
        for (uint32_t i = 0; i < count; ++i) ++start[heroes_dmg[i]];
        for (uint32_t d = 0, first = 0; d <= dmg_max; ++d) first += std::exchange(start[d], first);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t r = start[heroes_dmg[i]]++;
            value[r] = heroes_dmg[i];
            heroes_dmg[i] = r;
        }
        rank = heroes_dmg;
    } else if (dmg_bits + index_bits <= 32) {
        for (uint32_t i = 0; i < count; ++i) heroes_dmg[i] = heroes_dmg[i] << index_bits | i;
        value = sort_keys(heroes_dmg, spare[0], count, index_bits);
        const uint32_t index_mask = (uint32_t{1} << index_bits) - 1;
        for (uint32_t r = 0; r < count; ++r) {
            rank[value[r] & index_mask] = r;
            value[r] >>= index_bits;
        }
    } else {
        sort_pairs_into(heroes_dmg, nullptr, value, spare[1], count, dmg_bits);
        for (uint32_t r = 0; r < count; ++r) heroes_dmg[spare[1][r]] = r;
        rank = heroes_dmg;
    }

    BitTree pool(pool_, count);
    return sweep(
        H, count, pool, [heroes_hp](uint32_t i) { return int64_t{heroes_hp[i]}; },
        [rank](uint32_t i) { return rank[i]; }, [value](uint32_t r) { return int64_t{value[r]}; });
}

int solve(int H, int n, const std::vector<int>& hp, const std::vector<int>& dmg) {
    if (n <= 0) return -1;
    std::vector<int> hp_copy(hp.begin(), hp.begin() + n), dmg_copy(dmg.begin(), dmg.begin() + n);
    return HordeSolver().solve(H, n, hp_copy.data(), dmg_copy.data());
}
