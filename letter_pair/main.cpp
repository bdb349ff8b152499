// letterpair: reads one word and prints "QZ", "qz" or ":(" (see letter_pair.h).
#include <iostream>
#include <new>

#include "letter_pair.h"

int main() {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    try {
        std::cout << classify_word(std::cin) << '\n' << std::flush;
    } catch (const std::bad_alloc&) {
        std::cerr << "letterpair: out of memory\n";
        return 1;
    }
    return 0;
}
