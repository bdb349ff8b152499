// Plain monster-fight baseline: reads the tests with stream extraction and answers each by
// the sweep written literally over std::multiset (the tests' reference). The benchmark
// runs it beside horde_solver on every file.
#include <iostream>
#include <vector>

#include "multiset_sweep.h"

int main() {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    int tests = 0;
    std::cin >> tests;
    std::vector<int> hp, dmg;
    for (int t = 0; t < tests; ++t) {
        int H = 0, n = 0;
        std::cin >> H >> n;
        hp.resize(static_cast<size_t>(n));
        dmg.resize(static_cast<size_t>(n));
        for (int& v : hp) std::cin >> v;
        for (int& v : dmg) std::cin >> v;
        std::cout << solve_with_multiset(H, n, hp, dmg) << '\n';
    }
}
