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
        const Answer answer = answer_input(BICHROME_MODE, stdin);
        if (!answer.distance) return fail(help.name, answer.error);
        std::cout << *answer.distance << '\n' << std::flush;
    } catch (const std::bad_alloc&) {
        return fail(help.name, "out of memory");
    }
    return 0;
}
