// Plain prime-split baseline: the method written out directly, with a table of 32-bit
// entries, trial division by every integer above it, and squares in 32-bit arithmetic
// (so r must stay at or below 2147395599). The benchmark runs it beside primesplit.
#include <algorithm>
#include <iostream>
#include <vector>

static std::vector<int> sieve_prime(10000001, 1);

static bool is_prime(int x) {
    if (x <= 10000000) return sieve_prime[x] != 0;
    for (int d = 2; d * d <= x; ++d) {
        if (x % d == 0) return false;
    }
    return true;
}

static int prev_prime(int x) {
    while (!is_prime(x)) --x;
    return x;
}

int main() {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    int t = 0;
    std::cin >> t;
    for (int i = 2; i <= 10000000; ++i) {
        if (sieve_prime[i] && i <= 10000000 / i) {
            for (int j = i * i; j <= 10000000; j += i) sieve_prime[j] = 0;
        }
    }
    while (t--) {
        int l = 0, r = 0;
        std::cin >> l >> r;
        int ans = -1;
        if (r > 0) {
            for (int i = 1; i * i <= r; ++i) {
                const int q = r / i;
                if (q <= 1) continue;
                const int p = prev_prime(q);
                if (static_cast<long long>(i - 1) * p >= l) {
                    ans = std::max(ans, p);
                    break;
                }
            }
        }
        for (int j = 2; j * j <= r; ++j) {
            if (sieve_prime[j] && (r / j - 1) * j >= l) ans = std::max(ans, j);
        }
        std::cout << ans << '\n';
    }
}
