// letterpair_brute: the letter-pair reference by one scan of the input's bytes
// (oracles/letter_scan.h); it never stores the word, so no word is too long for it.
#include <iostream>

#include "command_line.h"
#include "letter_scan.h"

namespace {

constexpr ProgramHelp help = {
    "letterpair_brute",
    "QZ when the word holds both capital letters Q and Z, else qz when it holds both small\n"
    "letters q and z, else :(. One scan of the bytes; the word is not stored.",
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
    std::cout << letter_pair_by_scan(*std::cin.rdbuf()) << '\n' << std::flush;
    if (!std::cout) return fail(help.name, "cannot write the answer");
    return 0;
}
