// horde_solver: reads monster-fight tests on standard input and prints one answer per line.
#include <iostream>
#include <new>

#include "horde.h"

int main() {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    try {
        const std::optional<std::string> error = answer_tests(std::cin, std::cout);
        std::cout.flush();
        if (error) {
            std::cerr << "horde_solver: " << *error << '\n';
            return 1;
        }
        if (!std::cout) {
            std::cerr << "horde_solver: cannot write the answers\n";
            return 1;
        }
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        std::cerr << "horde_solver: out of memory\n";
        return 1;
    }
    return 0;
}
