// gen -n=N -lo=L -hi=H [ANY...]: one test of N numbers drawn uniformly from [L, H]; the
// same command line gives the same test (add any argument to draw another).
#include <vector>

#include "testlib.h"

int main(int argc, char* argv[]) {
    registerGen(argc, argv, 1);
    const int n = opt<int>("n");
    const int lo = opt<int>("lo");
    const int hi = opt<int>("hi");
    std::vector<int> a(n);
    for (int& x : a) x = rnd.next(lo, hi);
    println(n);
    println(a);
}
