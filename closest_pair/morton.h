// Coordinates of the closest-pair tree, their Z-order (Morton order) and its sort. A point's Z-order
// key interleaves the bits of its two coordinates, x above y at each level, so that the
// points agreeing on the top k key bits are exactly those of one aligned quadtree cell,
// and sorting by key lists every such cell as one run. Keys are never stored: order and
// bits are read from the coordinates. Two instantiations: `Narrow` when every coordinate
// lies in [-10^9, 10^9] (offset into 31 unsigned bits) and `Wide` for any 64-bit
// coordinates (sign bit flipped). Squared distances are exact in both: below 2^63 in
// Narrow, saturating at 2^128 - 1 in Wide. The sort is an in-place radix sort from the
// top digit down (8 key bits a digit), so it needs no second array: O(N) passes over
// the top digits that split the points, then insertion sorts of small runs.
// Verified by the grid solver's tests (the tree built on this order gives the exhaustive
// solver's distance and the plain grid's pair on seeded instances, in both widths).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

__extension__ typedef unsigned __int128 uint128;

struct Narrow {
    using Coord = uint32_t;
    using Dist = uint64_t;
    static constexpr int64_t limit = 1'000'000'000;

    static bool fits(int64_t v) { return v >= -limit && v <= limit; }
    static Coord coord(int64_t v) { return static_cast<Coord>(v + limit); }
    static int64_t value(Coord c) { return static_cast<int64_t>(c) - limit; }
    static Dist add(Dist a, Dist b) { return a + b; }  // below 2^63: nothing to saturate
};

struct Wide {
    using Coord = uint64_t;
    using Dist = uint128;

    static Coord coord(int64_t v) { return static_cast<uint64_t>(v) ^ (uint64_t{1} << 63); }
    static int64_t value(Coord c) { return static_cast<int64_t>(c ^ (uint64_t{1} << 63)); }
    static Dist add(Dist a, Dist b) {
        const Dist sum = a + b;
        return sum < a ? ~Dist{0} : sum;
    }
};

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

// Key bit `bit` of point (x, y).
template <class Coord>
bool key_bit(Coord x, Coord y, int bit) {
    return ((bit % 2 == 1 ? x : y) >> (bit / 2)) & 1;
}

// Whether (x1, y1) comes before (x2, y2) in Z-order: the coordinate holding the highest
// differing key bit decides.
template <class Coord>
bool z_before(Coord x1, Coord y1, Coord x2, Coord y2) {
    const Coord dx = x1 ^ x2, dy = y1 ^ y2;
    const bool y_decides = dx < dy && dx < (dx ^ dy);  // y's top differing bit is higher
    return y_decides ? y1 < y2 : x1 < x2;
}

// The key digit made of bits [shift, shift + 4) of x and of y, interleaved x above y.
template <class Coord>
unsigned z_digit(Coord x, Coord y, int shift) {
    static constexpr std::array<uint8_t, 256> interleave = [] {
        std::array<uint8_t, 256> t{};
        for (unsigned v = 0; v < 256; ++v) {
            unsigned d = 0;
            for (int b = 0; b < 4; ++b) d |= ((v >> (4 + b)) & 1u) << (2 * b + 1) | ((v >> b) & 1u) << (2 * b);
            t[v] = static_cast<uint8_t>(d);
        }
        return t;
    }();
    return interleave[((x >> shift) & 15u) << 4 | ((y >> shift) & 15u)];
}

// Sorts items with coordinates `x` and `y` into Z-order, in place; the digits below
// `shift` + 4 of x and y are those still to sort by.
template <class Item>
void z_sort(Item* items, size_t n, int shift = 8 * sizeof(Item::x) - 4) {
    while (true) {
        if (n <= 32) {
            for (size_t i = 1; i < n; ++i) {
                const Item v = items[i];
                size_t j = i;
                for (; j > 0 && z_before(v.x, v.y, items[j - 1].x, items[j - 1].y); --j) items[j] = items[j - 1];
                items[j] = v;
            }
            return;
        }
        size_t count[256] = {};
        for (size_t i = 0; i < n; ++i) ++count[z_digit(items[i].x, items[i].y, shift)];
        size_t next[256], end[256], start = 0;
        bool split = true;
        for (unsigned d = 0; d < 256; ++d) {
            split = split && count[d] != n;
            next[d] = start;
            start += count[d];
            end[d] = start;
        }
        if (split) {
            for (unsigned d = 0; d < 256; ++d) {
                while (next[d] < end[d]) {
                    Item v = items[next[d]];
                    for (unsigned e = z_digit(v.x, v.y, shift); e != d; e = z_digit(v.x, v.y, shift)) {
                        std::swap(v, items[next[e]++]);
                    }
                    items[next[d]++] = v;
                }
            }
        }
        if (shift == 0) {
            return;
        }
        if (split) {
            for (unsigned d = 0; d < 256; ++d) {
                const size_t from = end[d] - count[d];
                if (count[d] > 1) z_sort(items + from, count[d], shift - 4);
            }
            return;
        }
        shift -= 4;  // one digit for all: go on with the next in place
    }
}
