// The sweep written literally over std::multiset, whose insert places a new value after
// the equal ones and whose iterators survive insertions and the removal of other elements:
// the reference that the bit-tree pool must agree with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

inline int solve_with_multiset(int H, int n, const std::vector<int>& hp, const std::vector<int>& dmg) {
    std::vector<std::pair<int, int>> heroes;
    heroes.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) heroes.emplace_back(hp[i], dmg[i]);
    std::sort(heroes.begin(), heroes.end());
    std::reverse(heroes.begin(), heroes.end());

    // New equal values go after the existing ones (multiset::insert places them at the
    // upper end of their equal range), so an element inserted with d >= *split lies after it.
    std::multiset<int> pool{0};
    auto split = pool.begin();
    int64_t k = 1;
    int64_t sum = 0;
    if (n <= 0) return -1;

    constexpr int64_t none = 1000000000;
    int64_t best = none;
    for (size_t first = 0; first < heroes.size();) {
        const int64_t a = heroes[first].first;
        const int64_t need = (H + a - 1) / a;
        size_t last = first;
        for (; last < heroes.size() && heroes[last].first == a; ++last) {
            const int d = heroes[last].second;
            pool.insert(d);
            if (d >= *split) {
                sum += d - *split;
                ++split;
            }
            if (*pool.begin() == 0) pool.erase(pool.begin());
        }
        first = last;
        if (best == none) {
            while (sum < need && split != pool.begin()) {
                --split;
                ++k;
                sum += *split;
            }
        }
        while (sum - *split >= need) {
            sum -= *split;
            ++split;
            --k;
        }
        if (sum >= need) best = std::min(best, k);
    }
    return best == none ? -1 : static_cast<int>(best);
}
