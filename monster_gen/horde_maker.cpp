// horde_maker: writes one random monster-fight test file (the input of horde_solver) from
// five options; the file depends on the command line alone. Ordinary testlib generator code.
#undef NDEBUG  // "sum_n >= tests" stays an assertion in every build type
#include <cassert>
#include <vector>

#include "testlib.h"

int main(int argc, char* argv[]) {
    registerGen(argc, argv, 1);
    const int mmhp = opt<int>("mmhp");
    const int mhhp = opt<int>("mhhp");
    const int mhdmg = opt<int>("mhdmg");
    const int tests = opt<int>("tests");
    const int sum_n = opt<int>("sum_n");
    assert(sum_n >= tests);

    println(tests);
    const std::vector<int> counts = rnd.partition(tests, sum_n, 1);
    for (const int n : counts) {
        println(rnd.next(1, mmhp));
        println(n);
        std::vector<int> hp(n), dmg(n);
        for (int i = 0; i < n; ++i) {
            hp[i] = rnd.next(1, mhhp);
            dmg[i] = rnd.next(1, mhdmg);
        }
        println(hp);
        println(dmg);
    }
    return 0;
}
