// Z-order (Morton) keys of points and their sort. A point's key interleaves the bits of its
// two coordinates, x above y at each level, so that the points sharing the top k bits of
// their keys are exactly those in one aligned cell of a quadtree, and sorting by key lists
// every such cell as one run. Two instantiations: `Narrow` when every coordinate lies in
// [-10^9, 10^9] (offset coordinates of 31 bits, 62-bit keys, a radix sort in linear time)
// and `Wide` for any 64-bit coordinates (128-bit keys, a comparison sort). Distances are
// exact in both: below 2^63 in Narrow, saturating at 2^128 - 1 in Wide.
// Verified by the grid solver's tests (keys decode back to their points; the tree built on
// them gives the exhaustive solver's distance on seeded instances).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

__extension__ typedef unsigned __int128 uint128;

// Spreads the low 32 bits of v to the even bits of the result, and back.
inline uint64_t spread_bits(uint64_t v) {
    v &= 0xffffffffULL;
    v = (v | v << 16) & 0x0000ffff0000ffffULL;
    v = (v | v << 8) & 0x00ff00ff00ff00ffULL;
    v = (v | v << 4) & 0x0f0f0f0f0f0f0f0fULL;
    v = (v | v << 2) & 0x3333333333333333ULL;
    return (v | v << 1) & 0x5555555555555555ULL;
}

inline uint64_t gather_bits(uint64_t v) {
    v &= 0x5555555555555555ULL;
    v = (v | v >> 1) & 0x3333333333333333ULL;
    v = (v | v >> 2) & 0x0f0f0f0f0f0f0f0fULL;
    v = (v | v >> 4) & 0x00ff00ff00ff00ffULL;
    v = (v | v >> 8) & 0x0000ffff0000ffffULL;
    return (v | v >> 16) & 0xffffffffULL;
}

// Coordinates of [-10^9, 10^9], offset by 10^9 into 31 unsigned bits.
struct Narrow {
    using Coord = uint32_t;
    using Key = uint64_t;
    using Dist = uint64_t;
    static constexpr int key_bits = 62;
    static constexpr int64_t limit = 1'000'000'000;

    static bool fits(int64_t v) { return v >= -limit && v <= limit; }
    static Coord coord(int64_t v) { return static_cast<Coord>(v + limit); }
    static Key key(Coord x, Coord y) { return spread_bits(x) << 1 | spread_bits(y); }
    static Coord x_of(Key k) { return static_cast<Coord>(gather_bits(k >> 1)); }
    static Coord y_of(Key k) { return static_cast<Coord>(gather_bits(k)); }
    static Dist add(Dist a, Dist b) { return a + b; }  // below 2^63: nothing to saturate
};

// Any 64-bit coordinates, their sign bit flipped so that order is kept.
struct Wide {
    using Coord = uint64_t;
    using Key = uint128;
    using Dist = uint128;
    static constexpr int key_bits = 128;

    static Coord coord(int64_t v) { return static_cast<uint64_t>(v) ^ (uint64_t{1} << 63); }
    static Key key(Coord x, Coord y) {
        const uint64_t high = spread_bits(x >> 32) << 1 | spread_bits(y >> 32);
        const uint64_t low = spread_bits(x) << 1 | spread_bits(y);
        return uint128{high} << 64 | low;
    }
    static Coord x_of(Key k) {
        return gather_bits(static_cast<uint64_t>(k >> 64) >> 1) << 32 | gather_bits(static_cast<uint64_t>(k) >> 1);
    }
    static Coord y_of(Key k) { return gather_bits(static_cast<uint64_t>(k >> 64)) << 32 | gather_bits(static_cast<uint64_t>(k)); }
    static Dist add(Dist a, Dist b) {
        const Dist sum = a + b;
        return sum < a ? ~Dist{0} : sum;
    }
};

// The position of the highest set bit of a nonzero key.
inline int top_bit(uint64_t k) { return 63 - __builtin_clzll(k); }
inline int top_bit(uint128 k) {
    const uint64_t high = static_cast<uint64_t>(k >> 64);
    return high != 0 ? 64 + top_bit(high) : top_bit(static_cast<uint64_t>(k));
}

// A point's key with a 32-bit tag that travels with it through the sort.
template <class Key>
struct Keyed {
    Key key;
    uint32_t tag;
};

// Sorts by key: least significant digit first, 11 bits a pass, skipping passes in which
// every key has the same digit. Linear time; `spare` is scratch of the same size.
inline void sort_by_key(std::vector<Keyed<uint64_t>>& items, std::vector<Keyed<uint64_t>>& spare) {
    constexpr int digit_bits = 11, digits = (62 + digit_bits - 1) / digit_bits;
    constexpr size_t radix = size_t{1} << digit_bits;
    std::vector<uint32_t> counts(digits * radix, 0);
    for (const auto& item : items) {
        for (int d = 0; d < digits; ++d) {
            ++counts[d * radix + (item.key >> (d * digit_bits) & (radix - 1))];
        }
    }
    spare.resize(items.size());
    for (int d = 0; d < digits; ++d) {
        uint32_t* count = &counts[d * radix];
        if (std::find(count, count + radix, items.size()) != count + radix) {
            continue;  // one digit for all: the pass would move nothing
        }
        uint32_t start = 0;
        for (size_t v = 0; v < radix; ++v) {
            start += count[v];
            count[v] = start - count[v];
        }
        for (const auto& item : items) {
            spare[count[item.key >> (d * digit_bits) & (radix - 1)]++] = item;
        }
        items.swap(spare);
    }
}

inline void sort_by_key(std::vector<Keyed<uint128>>& items, std::vector<Keyed<uint128>>&) {
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
}
