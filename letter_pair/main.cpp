// letterpair: reads one word and prints "QZ", "qz" or ":(" (see letter_pair.h).
#include <iostream>
#include <new>

#include "letter_pair.h"

int main() {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    // Extraction swallows exceptions unless asked: without this a word too long for
    // memory would be cut short silently and classified all the same.
    std::cin.exceptions(std::ios::badbit);
    try {
        std::cout << classify_word(std::cin) << '\n' << std::flush;
    } catch (const std::bad_alloc&) {
        std::cerr << "letterpair: out of memory\n";
        return 1;
    } catch (const std::ios::failure&) {
        std::cerr << "letterpair: cannot read standard input\n";
        return 1;
    }
    if (!std::cout) {
        std::cerr << "letterpair: cannot write the answer\n";
        return 1;
    }
    return 0;
}
