// grid_check FILE...: for each closest-pair instance file, whether solve_fast returns
// exactly the pair (indices included) of the plain grid, both on the instance in memory
// and reading the file itself as the program does; prints one line per file and ends
// with status 1 if any differs. The benchmark runs it on every instance it times.
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "bichrome.h"
#include "plain_grid.h"

namespace {

void show(const std::optional<PointPair>& pair) {
    if (pair) {
        std::cout << pair->first << " with " << pair->second;
    } else {
        std::cout << "no answer";
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    int status = 0;
    for (int k = 1; k < argc; ++k) {
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(argv[k], "rb"), std::fclose);
        if (!file) {
            std::cerr << "grid_check: cannot open " << argv[k] << '\n';
            return 2;
        }
        const Instance instance = read_instance(file.get());
        const std::optional<PointPair> fast = solve_fast(instance.first, instance.second);
        const std::optional<PointPair> plain = reference_solve(instance.first, instance.second);
        std::rewind(file.get());
        const bool same = fast == plain && read_and_solve_fast(file.get()).pair == fast;
        std::cout << argv[k] << (same ? ": same pair " : ": DIFFERENT: grid ");
        show(fast);
        if (!same) {
            std::cout << ", plain grid ";
            show(plain);
            status = 1;
        }
        std::cout << '\n';
    }
    return status;
}
