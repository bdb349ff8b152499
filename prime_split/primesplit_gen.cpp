// primesplit_gen: writes one prime-split test file (the input of primesplit) whose queries
// have r uniform in [rlo, rhi] and width r - l uniform in [wlo, whi]; with the kind `sqrt`
// the width is floor(sqrt(r)) plus that draw, so the answers lie near sqrt(r), where a
// solution's two phases meet. l is clamped to the 32-bit range; a negative width gives
// l > r. The file depends on the command line alone. Ordinary testlib generator code.
//   primesplit_gen width|sqrt -t=T -rlo=A -rhi=B -wlo=C -whi=D [ANY...]
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "testlib.h"

namespace {

// A uniform draw from [from, to] with 64-bit bounds.
int64_t draw(int64_t from, int64_t to) { return from + rnd.next(static_cast<long long>(to - from + 1)); }

int64_t isqrt(int64_t x) {
    if (x <= 0) return 0;
    int64_t s = static_cast<int64_t>(std::sqrt(static_cast<double>(x)));
    while (s * s > x) --s;
    while ((s + 1) * (s + 1) <= x) ++s;
    return s;
}

}  // namespace

int main(int argc, char* argv[]) {
    registerGen(argc, argv, 1);
    const bool by_sqrt = argc > 1 && std::strcmp(argv[1], "sqrt") == 0;
    ensuref(argc > 1 && (by_sqrt || std::strcmp(argv[1], "width") == 0),
            "the first argument must be the kind: width or sqrt");
    const int queries = opt<int>("t");
    const int rlo = opt<int>("rlo"), rhi = opt<int>("rhi");
    const int wlo = opt<int>("wlo"), whi = opt<int>("whi");
    ensuref(queries >= 0 && rlo <= rhi && wlo <= whi, "expected t >= 0, rlo <= rhi and wlo <= whi");

    std::printf("%d\n", queries);
    for (int q = 0; q < queries; ++q) {
        const int64_t r = draw(rlo, rhi);
        const int64_t width = draw(wlo, whi) + (by_sqrt ? isqrt(r) : 0);
        int64_t l = r - width;
        if (l < INT_MIN) l = INT_MIN;
        if (l > INT_MAX) l = INT_MAX;
        std::printf("%lld %lld\n", static_cast<long long>(l), static_cast<long long>(r));
    }
    return 0;
}
