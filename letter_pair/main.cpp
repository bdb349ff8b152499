// letterpair: reads one word and prints "QZ", "qz" or ":(" (see letter_pair.h).
#include <iostream>
#include <new>

#include "command_line.h"
#include "letter_pair.h"

namespace {

constexpr ProgramHelp help = {
    "letterpair",
    "QZ when the word holds both capital letters Q and Z, else qz when it holds both small\n"
    "letters q and z, else :(.",
    "the word",
    "one word: the first run of bytes other than white space; the rest of the input is not\n"
    "read. Bytes are compared as they are (no case folding, no locale).",
    "Quiz-Zone\n",
    "QZ\n",
};

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = take_input(argc, argv, help)) return *status;
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    // A failed read must not pass for the end of the word.
    std::cin.exceptions(std::ios::badbit);
    try {
        std::cout << classify_word(std::cin) << '\n' << std::flush;
    } catch (const std::bad_alloc&) {
        return fail(help.name, "out of memory");
    } catch (const std::ios::failure&) {
        return fail(help.name, "cannot read the input");
    }
    if (!std::cout) return fail(help.name, "cannot write the answer");
    return 0;
}
