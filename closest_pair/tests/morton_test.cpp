// The Z-order sort against a plain one: std::sort by the key interleaved bit by bit, in
// both widths, in place and through the spare room that large inputs use, on spread,
// clustered and repeated coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "morton.h"
#include "random_draws.h"

namespace {

// The Z-key written out bit by bit: bit i of x is key bit 2i + 1, bit i of y key bit 2i.
template <class Coord>
uint128 plain_key(Coord x, Coord y) {
    uint128 key = 0;
    for (int i = 0; i < 8 * static_cast<int>(sizeof(Coord)); ++i) {
        key |= static_cast<uint128>((x >> i) & 1) << (2 * i + 1) | static_cast<uint128>((y >> i) & 1) << (2 * i);
    }
    return key;
}

template <class T>
void expect_sorted_like_plain(std::vector<Site<typename T::Coord>> places, const char* name) {
    using Coord = typename T::Coord;
    Coord origin[2] = {~Coord{0}, ~Coord{0}};
    for (const auto& p : places) {  // copies: a wide place's members need not be aligned
        origin[0] = std::min(origin[0], Coord{p.x});
        origin[1] = std::min(origin[1], Coord{p.y});
    }
    std::vector<std::pair<uint128, Site<Coord>>> want;
    for (const auto& p : places) want.push_back({plain_key<Coord>(p.x - origin[0], p.y - origin[1]), p});
    std::stable_sort(want.begin(), want.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const bool spare : {false, true}) {
        std::vector<Site<Coord>> got = places, room(places.size());
        const Site<Coord>* sorted = z_sort<T>(got.data(), got.size(), origin, spare ? room.data() : nullptr);
        for (size_t i = 0; i < want.size(); ++i) {
            // Places at one point may come in any order; the sort gives them their key.
            ASSERT_EQ(Coord{sorted[i].x}, want[i].second.x - origin[0]) << name << (spare ? ", spare" : "") << ", place " << i;
            ASSERT_EQ(Coord{sorted[i].y}, want[i].second.y - origin[1]) << name << (spare ? ", spare" : "") << ", place " << i;
        }
    }
}

template <class T>
void check_shapes(std::mt19937_64& engine) {
    using Coord = typename T::Coord;
    const auto any = [&](Coord low, Coord high) { return draw(engine, low, high); };
    const Coord top = ~Coord{0} >> (sizeof(Coord) == 4 ? 1 : 0);  // narrow coordinates have 31 bits
    const struct {
        const char* name;
        size_t size;
        Coord low, high;  // of each coordinate
    } shapes[] = {
        {"spread", 100'000, 0, top},
        {"one cluster", 70'000, top / 2, top / 2 + 3000},
        {"many repeats", 70'000, 5, 12},
        {"tiny", 40, 0, 100},
    };
    for (const auto& shape : shapes) {
        std::vector<Site<Coord>> places(shape.size);
        for (uint32_t i = 0; i < places.size(); ++i) {
            places[i] = {any(shape.low, shape.high), any(shape.low, shape.high), Site<Coord>::tag_of(i, i & 1)};
        }
        expect_sorted_like_plain<T>(places, shape.name);
    }
}

TEST(ZOrder, SortsLikeThePlainKey) {
    std::mt19937_64 engine(5);
    check_shapes<Narrow>(engine);
    check_shapes<Wide>(engine);
}

}  // namespace
