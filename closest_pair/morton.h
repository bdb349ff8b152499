// Coordinates of the closest-pair tree, their Z-order (Morton order: the bits of x and y
// interleaved, x above y, so a key prefix is an aligned quadtree cell) and its sort, an
// in-place radix sort from the top differing digit down, O(N). `Narrow` holds coordinates
// within 10^9 (exact squared distances below 2^63), `Wide` any 64-bit ones (distances
// saturating at 2^128 - 1). Verified against a plain bit-by-bit key (tests/morton_test.cpp).
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

__extension__ typedef unsigned __int128 uint128;

struct Narrow {
    using Coord = uint32_t;
    using Dist = uint64_t;
    using Key = uint64_t;
    static constexpr int64_t limit = 1'000'000'000;

    static bool fits(int64_t v) { return v >= -limit && v <= limit; }
    static Coord coord(int64_t v) { return static_cast<Coord>(v + limit); }
    static int64_t value(Coord c) { return static_cast<int64_t>(c) - limit; }
    static Dist add(Dist a, Dist b) { return a + b; }  // below 2^63: nothing to saturate
};

struct Wide {
    using Coord = uint64_t;
    using Dist = uint128;
    using Key = uint128;

    static Coord coord(int64_t v) { return static_cast<uint64_t>(v) ^ (uint64_t{1} << 63); }
    static int64_t value(Coord c) { return static_cast<int64_t>(c ^ (uint64_t{1} << 63)); }
    static Dist add(Dist a, Dist b) {
        const Dist sum = a + b;
        return sum < a ? ~Dist{0} : sum;
    }
};

// One place of the tree: coordinates and a tag packing its position in its set with the
// set (0 the first, 1 the second). While the places are sorted, x and y hold the high and
// the low half of the Z-key instead. Packed to 4 bytes: 12 bytes narrow, 20 wide.
#pragma pack(push, 4)
template <class Coord>
struct Site {
    Coord x;
    Coord y;
    uint32_t tag;

    uint32_t index() const { return tag >> 1; }
    uint32_t set() const { return tag & 1; }
    static uint32_t tag_of(uint32_t index, uint32_t set) { return index << 1 | set; }
};
#pragma pack(pop)

// The highest set bit of a nonzero value.
inline int top_bit(uint64_t v) { return 63 - __builtin_clzll(v); }

// The highest key bit in which two points differ, -1 if they coincide: bit i of x is key
// bit 2i + 1, bit i of y is key bit 2i.
template <class Coord>
int top_differing_key_bit(Coord x1, Coord y1, Coord x2, Coord y2) {
    const Coord dx = x1 ^ x2, dy = y1 ^ y2;
    const int from_x = dx == 0 ? -1 : 2 * top_bit(dx) + 1;
    const int from_y = dy == 0 ? -1 : 2 * top_bit(dy);
    return from_x > from_y ? from_x : from_y;
}

namespace morton_detail {

// The bits of the low half of `v` moved to the even bits.
template <class Coord>
Coord spread(Coord v) {
    uint64_t x = static_cast<uint64_t>(v) & (sizeof(Coord) == 4 ? 0xffffu : 0xffffffffu);
    x = (x | x << 16) & 0x0000ffff0000ffffu;
    x = (x | x << 8) & 0x00ff00ff00ff00ffu;
    x = (x | x << 4) & 0x0f0f0f0f0f0f0f0fu;
    x = (x | x << 2) & 0x3333333333333333u;
    x = (x | x << 1) & 0x5555555555555555u;
    return static_cast<Coord>(x);
}

// The even bits of `v` gathered into the low half: the inverse of spread.
template <class Coord>
Coord gather(Coord v) {
    uint64_t x = static_cast<uint64_t>(v) & 0x5555555555555555u;
    x = (x | x >> 1) & 0x3333333333333333u;
    x = (x | x >> 2) & 0x0f0f0f0f0f0f0f0fu;
    x = (x | x >> 4) & 0x00ff00ff00ff00ffu;
    x = (x | x >> 8) & 0x0000ffff0000ffffu;
    x = (x | x >> 16) & 0x00000000ffffffffu;
    return static_cast<Coord>(x);
}

template <class T, class Coord>
typename T::Key key(const Site<Coord>& s) {
    return static_cast<typename T::Key>(s.x) << (8 * sizeof(Coord)) | s.y;
}

template <class Coord>
bool key_less(const Site<Coord>& a, const Site<Coord>& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
}

// Sorts by key, in place: by the digit of `bits` bits at `shift`, then each bucket by
// 8-bit digits below it.
template <class T>
void radix_sort(Site<typename T::Coord>* items, size_t n, int shift, int bits = 8) {
    while (true) {
        if (n <= 128) {
            std::sort(items, items + n, key_less<typename T::Coord>);
            return;
        }
        const unsigned digits = 1u << bits;
        const auto digit = [shift, digits](const Site<typename T::Coord>& s) {
            return static_cast<unsigned>(key<T>(s) >> shift) & (digits - 1);
        };
        size_t small[3 * 256] = {};  // count, next and end of each digit
        std::vector<size_t> large(digits > 256 ? 3 * digits : 0);
        size_t* const count = digits > 256 ? large.data() : small;
        size_t* const next = count + digits;
        size_t* const end = next + digits;
        for (size_t i = 0; i < n; ++i) ++count[digit(items[i])];
        if (count[digit(items[0])] == n) {  // one digit for all: go on with the next
            if (shift == 0) return;
            shift = std::max(shift - 8, 0);
            bits = 8;
            continue;
        }
        for (size_t d = 0, start = 0; d < digits; ++d) {
            next[d] = start;
            start += count[d];
            end[d] = start;
        }
        for (unsigned d = 0; d < digits; ++d) {
            while (next[d] < end[d]) {
                Site<typename T::Coord> v = items[next[d]];
                for (unsigned e = digit(v); e != d; e = digit(v)) {
                    // The next visit to this bucket finds its next line fetched already.
                    __builtin_prefetch(items + std::min(next[e] + 8, end[e]), 1);
                    std::swap(v, items[next[e]++]);
                }
                items[next[d]++] = v;
            }
        }
        if (shift == 0) return;
        for (unsigned d = 0; d < digits; ++d) {
            if (count[d] > 1) radix_sort<T>(items + end[d] - count[d], count[d], std::max(shift - 8, 0));
        }
        return;
    }
}

}  // namespace morton_detail

// Sorts places into Z-order after moving them by minus `origin` (which no coordinate is
// below), so that the top digits split them well; equal coordinates end up together.
// Sorts in place, or, given `spare` room for n places, distributes the top digit into it
// (one streaming pass instead of swaps that wait for memory); returns where they lie.
template <class T>
Site<typename T::Coord>* z_sort(Site<typename T::Coord>* items, size_t n, const typename T::Coord (&origin)[2],
                                Site<typename T::Coord>* spare) {
    using Coord = typename T::Coord;
    using namespace morton_detail;
    constexpr int half = 4 * sizeof(Coord);
    Coord high = 0, low = 0;  // the key bits in which some item differs from the first
    for (size_t i = 0; i < n; ++i) {
        const Coord x = items[i].x - origin[0], y = items[i].y - origin[1];
        items[i].x = spread(x >> half) << 1 | spread(y >> half);
        items[i].y = spread(x) << 1 | spread(y);
        high |= items[i].x ^ items[0].x;
        low |= items[i].y ^ items[0].y;
    }
    if (high != 0 || low != 0) {
        const int top = high != 0 ? 8 * static_cast<int>(sizeof(Coord)) + top_bit(high) : top_bit(low);
        const int bits = std::min(n >= (size_t{1} << 16) ? 12 : 8, top + 1);  // large: buckets that fit a cache
        const int shift = top + 1 - bits;
        if (spare == nullptr) {
            radix_sort<T>(items, n, shift, bits);
        } else {
            const auto digit = [shift, bits](const Site<Coord>& s) {
                return static_cast<size_t>(key<T>(s) >> shift) & ((size_t{1} << bits) - 1);
            };
            std::vector<size_t> start((size_t{1} << bits) + 1);
            for (size_t i = 0; i < n; ++i) ++start[digit(items[i]) + 1];
            for (size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
            std::vector<size_t> next(start.begin(), start.end() - 1);
            for (size_t i = 0; i < n; ++i) spare[next[digit(items[i])]++] = items[i];
            for (size_t d = 0; d + 1 < start.size() && shift > 0; ++d) {
                if (start[d + 1] - start[d] > 1) radix_sort<T>(spare + start[d], start[d + 1] - start[d], std::max(shift - 8, 0));
            }
            items = spare;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const Coord k_high = items[i].x, k_low = items[i].y;
        items[i].x = static_cast<Coord>(gather<Coord>(k_high >> 1) << half | gather<Coord>(k_low >> 1));
        items[i].y = static_cast<Coord>(gather<Coord>(k_high) << half | gather<Coord>(k_low));
    }
    return items;
}
