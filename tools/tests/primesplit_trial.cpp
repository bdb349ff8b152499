// A prime-split solution for the stress tests: the quotient walk and the small-prime scan,
// primality by trial division. With --off-by-one it is planted wrong: for l > 0 a prime's
// multiples must lie strictly above l, so a range that starts on a multiple loses it
// (`1610513149 1610513882`, 733 times 2197153 and 2197154, as `4 6` does). With --reversed
// it takes an empty range l > r as [r, l], which shows only once l >= r + 2 (`2 0`).
#include <cstdint>
#include <iostream>
#include <string_view>
#include <utility>

namespace {

bool off_by_one = false;
bool reversed = false;

bool is_prime(int64_t x) {
    if (x < 2) {
        return false;
    }
    for (int64_t d = 2; d * d <= x; ++d) {
        if (x % d == 0) {
            return false;
        }
    }
    return true;
}

// Whether [l, r] holds two multiples of p.
bool holds(int64_t p, int64_t l, int64_t r) {
    const int64_t second = (r / p - 1) * p;
    return off_by_one && l > 0 ? second > l : second >= l;
}

int64_t answer(int64_t l, int64_t r) {
    if (reversed && l > r) {
        std::swap(l, r);
    }
    int64_t best = -1;
    for (int64_t i = 1; i * i <= r; ++i) {
        const int64_t q = r / i;
        if (q > 1 && (i - 1) * q >= l) {
            int64_t p = q;
            while (!is_prime(p)) {
                --p;
            }
            if (holds(p, l, r)) {
                best = p;
                break;
            }
        }
    }
    for (int64_t j = 2; j * j <= r; ++j) {
        if (j > best && is_prime(j) && holds(j, l, r)) {
            best = j;
        }
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    off_by_one = argc > 1 && std::string_view(argv[1]) == "--off-by-one";
    reversed = argc > 1 && std::string_view(argv[1]) == "--reversed";
    int64_t queries = 0;
    std::cin >> queries;
    for (int64_t k = 0; k < queries; ++k) {
        int64_t l = 0;
        int64_t r = 0;
        std::cin >> l >> r;
        std::cout << answer(l, r) << '\n';
    }
}
