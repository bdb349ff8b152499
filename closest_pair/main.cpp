// bichrome: reads two point sets and prints the squared distance of the pair that the
// build's solver (BICHROME_MODE) returns.
#include <cstdio>
#include <iostream>
#include <new>

#include "bichrome.h"

int main() {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    try {
        // The grid solver reads the input into its own arrays; the others take the instance.
        constexpr std::string_view mode = BICHROME_MODE;
        const Answer answer = mode == "fast" ? answer_fast(stdin) : answer_instance(mode, input_from_console());
        if (!answer.distance) {
            std::cerr << BICHROME_PROGRAM ": " << answer.error << '\n';
            return 1;
        }
        std::cout << *answer.distance << '\n' << std::flush;
    } catch (const std::bad_alloc&) {
        std::cerr << BICHROME_PROGRAM ": out of memory\n";
        return 1;
    }
    return 0;
}
