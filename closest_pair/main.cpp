// bichrome: reads two point sets and prints the squared distance of the pair that the
// build's solver (BICHROME_MODE) returns.
#include <cstdio>
#include <iostream>
#include <new>

#include "bichrome.h"

int main(int argc, char** argv) {
    const ProgramHelp help = program_help(BICHROME_PROGRAM, BICHROME_MODE);
    if (const std::optional<int> status = take_input(argc, argv, help)) return *status;
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    try {
        // The grid solver reads the input into its own arrays; the others take the instance.
        constexpr std::string_view mode = BICHROME_MODE;
        const Answer answer = mode == "fast" ? answer_fast(stdin) : answer_instance(mode, input_from_console());
        if (!answer.distance) return fail(help.name, answer.error);
        std::cout << *answer.distance << '\n' << std::flush;
    } catch (const std::bad_alloc&) {
        return fail(help.name, "out of memory");
    }
    return 0;
}
