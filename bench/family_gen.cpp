// family_gen NAME N: writes the instance of family NAME (families.h) with N points per
// set, in the instance format; for the benchmark.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "families.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: family_gen NAME N\n", stderr);
        return 2;
    }
    for (const families::Family& family : families::all) {
        if (family.name != argv[1]) continue;
        const Instance in = family.make(std::strtoull(argv[2], nullptr, 10));
        std::printf("%zu %zu\n", in.first.size(), in.second.size());
        for (const PointSet* set : {&in.first, &in.second}) {
            for (const Point& p : *set) std::printf("%lld %lld\n", static_cast<long long>(p.x), static_cast<long long>(p.y));
        }
        return 0;
    }
    std::fprintf(stderr, "family_gen: no family %s\n", argv[1]);
    return 2;
}
