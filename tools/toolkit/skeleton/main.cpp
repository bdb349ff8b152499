// The largest sum of a non-empty run: the best run ending at each number is that number,
// or it added to the best run ending just before (Kadane). O(n), 64-bit sums.
#include <algorithm>
#include <cstdio>

int main() {
    int n = 0;
    if (std::scanf("%d", &n) != 1) return 1;
    long long best = 0, ending = 0;
    for (int i = 0; i < n; ++i) {
        long long a = 0;
        if (std::scanf("%lld", &a) != 1) return 1;
        ending = i == 0 ? a : std::max(a, ending + a);
        best = i == 0 ? ending : std::max(best, ending);
    }
    std::printf("%lld\n", best);
}
