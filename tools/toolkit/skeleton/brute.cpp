// The largest sum of a non-empty run by trying every run: O(n^2), plainly right.
#include <cstdio>
#include <vector>

int main() {
    int n = 0;
    if (std::scanf("%d", &n) != 1) return 1;
    std::vector<long long> a(n);
    for (long long& x : a) {
        if (std::scanf("%lld", &x) != 1) return 1;
    }
    long long best = a[0];
    for (int l = 0; l < n; ++l) {
        long long sum = 0;
        for (int r = l; r < n; ++r) {
            sum += a[r];
            if (sum > best) best = sum;
        }
    }
    std::printf("%lld\n", best);
}
