// Table baseline: every prime up to 10^7 into a vector through the sieve library (one
// thread), then their count. What a prime-split run's table is measured against.
#include <primesieve.hpp>

#include <cstdint>
#include <cstdio>
#include <vector>

int main() {
    std::vector<uint32_t> primes;
    primesieve::generate_primes(uint32_t{10'000'000}, &primes);
    std::printf("%zu\n", primes.size());
    return 0;
}
