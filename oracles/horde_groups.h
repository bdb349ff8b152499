// The monster-fight answer by its definition: groups of one hero, then of two, and so on,
// every group of each size in turn, until one reaches H (its weakest member's hp times its
// damage total); -1 after every group. sum over sizes s <= answer of C(n, s) * s steps: fast
// for small answers, 2^n for -1. Checked against the every-subset search on small tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

// Whether the heroes at `members` beat the monster; 64-bit products, no overflow for
// 32-bit values and a 32-bit damage total.
inline bool group_reaches(int64_t H, std::span<const int> hp, std::span<const int> dmg,
                          const std::vector<size_t>& members) {
    int64_t weakest = INT64_MAX, total = 0;
    for (size_t i : members) {
        weakest = std::min<int64_t>(weakest, hp[i]);
        total += dmg[i];
    }
    return weakest * total >= H;
}

// The lexicographically next group of the same size out of n heroes; false after the last.
inline bool next_group(std::vector<size_t>& members, size_t n) {
    const size_t s = members.size();
    size_t k = s;
    while (k > 0 && members[k - 1] == n - s + k - 1) --k;
    if (k == 0) return false;
    ++members[k - 1];
    for (size_t j = k; j < s; ++j) members[j] = members[j - 1] + 1;
    return true;
}

// The smallest group size that beats H, or -1, among the heroes (hp[i], dmg[i]).
inline int smallest_group_by_size(int64_t H, std::span<const int> hp, std::span<const int> dmg) {
    const size_t n = hp.size();
    for (size_t size = 1; size <= n; ++size) {
        std::vector<size_t> members(size);
        for (size_t j = 0; j < size; ++j) members[j] = j;
        do {
            if (group_reaches(H, hp, dmg, members)) return static_cast<int>(size);
        } while (next_group(members, n));
    }
    return -1;
}
