// Table-only baseline: fills a bit table of the odd numbers up to 10^7 and sieves it,
// then prints how many primes it holds. The least a prime-split run must do before its
// first query.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <vector>

int main() {
    const uint32_t n = 10000000;
    std::vector<uint64_t> odd((n / 2 + 63) / 64, ~uint64_t{0});  // bit k: 2k + 1
    for (uint32_t i = 3; i <= n / i; i += 2) {
        if (!((odd[i >> 7] >> ((i >> 1) & 63)) & 1)) continue;
        for (uint32_t j = i * i; j <= n; j += 2 * i) odd[j >> 7] &= ~(uint64_t{1} << ((j >> 1) & 63));
    }
    long count = 0;  // 2 counts in place of 1
    for (uint64_t word : odd) count += std::popcount(word);
    std::printf("%ld\n", count);
}
