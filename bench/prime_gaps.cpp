// prime_gaps FROM TO MIN: prints "p q" for every pair of consecutive primes FROM <= p < q <= TO
// with q - p >= MIN, through the sieve library's prime iterator. The prime-split benchmark
// builds its prime-gap queries from this list.
#include <primesieve.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fputs("usage: prime_gaps FROM TO MIN\n", stderr);
        return 2;
    }
    const uint64_t from = std::strtoull(argv[1], nullptr, 10), to = std::strtoull(argv[2], nullptr, 10);
    const uint64_t min_gap = std::strtoull(argv[3], nullptr, 10);
    primesieve::iterator primes(from, to);
    for (uint64_t p = primes.next_prime(), q = primes.next_prime(); q <= to; p = q, q = primes.next_prime()) {
        if (q - p >= min_gap) std::printf("%llu %llu\n", static_cast<unsigned long long>(p), static_cast<unsigned long long>(q));
    }
    return 0;
}
