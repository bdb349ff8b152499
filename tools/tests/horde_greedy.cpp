// A wrong monster-fight solution, planted for the stress tests: it takes the heroes with
// the most damage first and answers with the first prefix that beats the monster, but the
// best group may leave a strong hero out because of his low hit points.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iostream>
#include <utility>
#include <vector>

int main() {
    int tests = 0;
    std::cin >> tests;
    for (int t = 0; t < tests; ++t) {
        int64_t h = 0;
        int n = 0;
        std::cin >> h >> n;
        std::vector<std::pair<int64_t, int64_t>> heroes(static_cast<size_t>(n));  // (dmg, hp)
        for (auto& hero : heroes) {
            std::cin >> hero.second;
        }
        for (auto& hero : heroes) {
            std::cin >> hero.first;
        }
        std::sort(heroes.begin(), heroes.end(), std::greater<>());
        int answer = -1;
        int64_t total = 0;
        int64_t weakest = INT64_MAX;
        for (size_t k = 0; k < heroes.size(); ++k) {
            total += heroes[k].first;
            weakest = std::min(weakest, heroes[k].second);
            if (weakest * total >= h) {
                answer = static_cast<int>(k + 1);
                break;
            }
        }
        std::cout << answer << '\n';
    }
}
