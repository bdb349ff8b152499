// The solver's sorts against the standard library's: the radix sort of keys gives
// std::stable_sort's order by the keys' high bits (equal high bits keep their order; up to
// the insertion sort's limit, the order of the whole keys), and
// the sorts of pairs give the pairs sorted by key, each pair kept together, across sizes on
// both sides of the insertion sort's limit and of every digit width, and keys from a few
// bits (many equal) to 32.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "key_sorts.h"

namespace {

const size_t sizes[] = {0, 1, 2, 15, 16, 17, 63, 64, 65, 200, 1000, 3000, 70000};
const int key_bits[] = {1, 3, 8, 12, 20, 25, 32};

std::vector<uint32_t> random_keys(std::mt19937& engine, size_t n, int bits) {
    std::vector<uint32_t> keys(n);
    for (uint32_t& k : keys) k = bits == 32 ? engine() : engine() & ((uint32_t{1} << bits) - 1);
    return keys;
}

TEST(KeySorts, RadixSortIsStableByTheHighBits) {
    std::mt19937 engine(3);
    for (const size_t n : sizes) {
        for (const int bits : key_bits) {
            for (const int low_bit : {0, 5}) {
                std::vector<uint32_t> keys = random_keys(engine, n, bits), scratch(n);
                std::vector<uint32_t> expected = keys;
                const int compared = n <= insertion_sort_limit ? 0 : low_bit;
                std::stable_sort(expected.begin(), expected.end(),
                                 [compared](uint32_t a, uint32_t b) { return a >> compared < b >> compared; });
                const uint32_t* sorted = sort_keys(keys.data(), scratch.data(), n, low_bit);
                ASSERT_EQ(std::vector<uint32_t>(sorted, sorted + n), expected) << n << " keys of " << bits << " bits";
            }
        }
    }
}

TEST(KeySorts, PairsAreSortedByKeyAndKeptTogether) {
    std::mt19937 engine(4);
    for (const size_t n : sizes) {
        for (const int bits : key_bits) {
            const std::vector<uint32_t> keys = random_keys(engine, n, bits);
            std::vector<std::pair<uint32_t, uint32_t>> expected;
            for (uint32_t i = 0; i < n; ++i) expected.emplace_back(keys[i], i);
            std::sort(expected.begin(), expected.end());
            const auto sorted = [&](const std::vector<uint32_t>& key, const std::vector<uint32_t>& other) {
                std::vector<std::pair<uint32_t, uint32_t>> pairs;
                for (size_t i = 0; i < n; ++i) pairs.emplace_back(key[i], other[i]);
                // Equal keys may come in any order.
                for (size_t i = 0, j; i < n; i = j) {
                    for (j = i + 1; j < n && pairs[j].first == pairs[i].first;) ++j;
                    std::sort(pairs.begin() + static_cast<ptrdiff_t>(i), pairs.begin() + static_cast<ptrdiff_t>(j));
                }
                return pairs;
            };
            std::vector<uint32_t> key = keys, other(n), to_key(n), to_other(n);
            for (uint32_t i = 0; i < n; ++i) other[i] = i;
            sort_pairs_into(keys.data(), nullptr, to_key.data(), to_other.data(), n, bits);
            ASSERT_EQ(sorted(to_key, to_other), expected) << "into, " << n << " keys of " << bits << " bits";
            sort_pairs(key.data(), other.data(), n, bits);
            ASSERT_EQ(sorted(key, other), expected) << "in place, " << n << " keys of " << bits << " bits";
        }
    }
}

}  // namespace
