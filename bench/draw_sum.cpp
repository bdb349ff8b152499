// Draw-only baseline for bichrome_random1: the 2·10^7 bounded draws that its sampling makes
// on n + m points (positions in [0, n - 1] and [0, m - 1] in turn, on MT19937 seeded 12345),
// summed and printed. n and m come from the command line (default 100,000 each), so that,
// as in the solver, the bounds are not known when the program is compiled. Whatever the
// solver costs beyond this is its sampling loop and its input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "random_draws.h"

int main(int argc, char** argv) {
    std::mt19937 engine(12345);
    const int64_t last_first = (argc > 1 ? std::atoll(argv[1]) : 100'000) - 1;
    const int64_t last_second = (argc > 2 ? std::atoll(argv[2]) : 100'000) - 1;
    uint64_t sum = 0;
    for (int t = 0; t < 10'000'000; ++t) {
        sum += static_cast<uint64_t>(draw(engine, int64_t{0}, last_first));
        sum += static_cast<uint64_t>(draw(engine, int64_t{0}, last_second));
    }
    std::printf("%llu\n", static_cast<unsigned long long>(sum));
    return 0;
}
