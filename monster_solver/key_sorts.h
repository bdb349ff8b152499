// The monster-fight solver's sorts of unsigned keys: a stable least-significant-digit radix
// sort through a second array, and an in-place most-significant-digit one of key and value
// pairs, with an out-of-place first pass where there is room. Digits grow with n, so that
// small tests pay little for counters. Verified by tests/key_sorts_test.cpp against
// std::stable_sort and std::sort.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

// Up to this many keys an insertion sort beats the radix sort's count tables.
inline constexpr size_t insertion_sort_limit = 16;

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

// Sorts the pairs (key[i], other[i]) by the low `bits` bits of the key (the rest zero), in
// place: most significant digit first, by cycles of exchanges, so not stably; digits of 6
// to 11 bits as the bucket's size asks, buckets of few pairs by insertion. No room beyond
// the two arrays: each pass costs n plus the digit's counters.
inline void sort_pairs(uint32_t* key, uint32_t* other, size_t n, int bits) {
    if (n <= insertion_sort_limit) {
        for (size_t i = 1; i < n; ++i) {
            const uint32_t k = key[i], o = other[i];
            size_t j = i;
            for (; j > 0 && key[j - 1] > k; --j) key[j] = key[j - 1], other[j] = other[j - 1];
            key[j] = k, other[j] = o;
        }
        return;
    }
    if (bits <= 0) return;
    const int digit_bits = std::min(bits, std::clamp(static_cast<int>(std::bit_width(n)), 6, 11));
    const int shift = bits - digit_bits;
    const uint32_t mask = (uint32_t{1} << digit_bits) - 1;
    const auto digit = [shift, mask](uint32_t k) { return (k >> shift) & mask; };
    std::array<uint32_t, 2048> next, end;
    std::fill_n(next.begin(), mask + 1, 0u);
    for (size_t i = 0; i < n; ++i) ++next[digit(key[i])];
    for (uint32_t d = 0, start = 0; d <= mask; ++d) {
        start += std::exchange(next[d], start);
        end[d] = start;
    }
    for (uint32_t d = 0; d <= mask; ++d) {
        while (next[d] < end[d]) {
            uint32_t k = key[next[d]], o = other[next[d]];
            for (uint32_t e = digit(k); e != d; e = digit(k)) {
                const uint32_t at = next[e]++;
                std::swap(k, key[at]);
                std::swap(o, other[at]);
            }
            key[next[d]] = k, other[next[d]] = o;
            ++next[d];
        }
    }
    for (uint32_t d = 0, start = 0; d <= mask; start = end[d++]) {
        if (end[d] - start > 1) sort_pairs(key + start, other + start, end[d] - start, shift);
    }
}

// The same into to_key and to_other, leaving key and other as they are (other nullptr:
// each pair's second half is its position): the top digit by one streaming pass, then each
// bucket in place.
inline void sort_pairs_into(const uint32_t* key, const uint32_t* other, uint32_t* to_key, uint32_t* to_other, size_t n,
                     int bits) {
    const int digit_bits = std::min(bits, std::clamp(static_cast<int>(std::bit_width(n)), 6, 11));
    const int shift = bits - digit_bits;
    const uint32_t mask = (uint32_t{1} << digit_bits) - 1;
    const auto digit = [shift, mask](uint32_t k) { return (k >> shift) & mask; };
    std::array<uint32_t, 2048> next, end;
    std::fill_n(next.begin(), mask + 1, 0u);
    for (size_t i = 0; i < n; ++i) ++next[digit(key[i])];
    for (uint32_t d = 0, start = 0; d <= mask; ++d) {
        start += std::exchange(next[d], start);
        end[d] = start;
    }
    for (size_t i = 0; i < n; ++i) {
        const uint32_t at = next[digit(key[i])]++;
        to_key[at] = key[i];
        to_other[at] = other != nullptr ? other[i] : static_cast<uint32_t>(i);
    }
    for (uint32_t d = 0, start = 0; d <= mask; start = end[d++]) {
        if (end[d] - start > 1) sort_pairs(to_key + start, to_other + start, end[d] - start, shift);
    }
}
