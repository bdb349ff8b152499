// Wrong on purpose: Kadane's walk that lets the run be empty, so it answers 0 where
// every number is negative.
#include <algorithm>
#include <cstdio>

int main() {
    int n = 0;
    if (std::scanf("%d", &n) != 1) return 1;
    long long best = 0, ending = 0;
    for (int i = 0; i < n; ++i) {
        long long a = 0;
        if (std::scanf("%lld", &a) != 1) return 1;
        ending = std::max(0LL, ending + a);
        best = std::max(best, ending);
    }
    std::printf("%lld\n", best);
}
