// Exhaustive answer of one monster-fight test: tries every non-empty group of heroes.
// O(2^n · n); for n up to about 20.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

inline int brute_force_answer(int64_t H, const std::vector<int>& hp, const std::vector<int>& dmg) {
    const size_t n = hp.size();
    int best = -1;
    for (uint32_t mask = 1; mask < (uint32_t{1} << n); ++mask) {
        int64_t weakest = INT64_MAX, total = 0;
        int size = 0;
        for (size_t i = 0; i < n; ++i) {
            if (mask >> i & 1) {
                weakest = std::min<int64_t>(weakest, hp[i]);
                total += dmg[i];
                ++size;
            }
        }
        if (weakest * total >= H && (best < 0 || size < best)) best = size;
    }
    return best;
}
