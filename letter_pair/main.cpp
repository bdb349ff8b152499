// letterpair: reads one word and prints "QZ", "qz" or ":(" (see letter_pair.h).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <new>

#include "huge_pages.h"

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

// A word read from a file takes its room at once, up to the file's size (1 GiB at most), in
// huge pages where the system offers them: growing a long word by doubling copies it and
// touches twice its length in fresh pages, one fault per 4 KiB.
void make_room_for_the_word() {
    struct stat status {};
    if (::fstat(STDIN_FILENO, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < (1 << 20)) return;
    try {
        s.reserve(static_cast<size_t>(std::min<int64_t>(status.st_size, int64_t{1} << 30)));
    } catch (const std::bad_alloc&) {
        return;  // the word may still fit as it grows
    }
    advise_huge_pages(s.data(), s.capacity());
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = take_input(argc, argv, help)) return *status;
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    // Extraction swallows exceptions unless asked: without this a word too long for
    // memory would be cut short silently and classified all the same.
    std::cin.exceptions(std::ios::badbit);
    try {
        make_room_for_the_word();
        std::cout << classify_word(std::cin) << '\n' << std::flush;
    } catch (const std::bad_alloc&) {
        return fail(help.name, "out of memory");
    } catch (const std::ios::failure&) {
        return fail(help.name, "cannot read the input");
    }
    if (!std::cout) return fail(help.name, "cannot write the answer");
    return 0;
}
