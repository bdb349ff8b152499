// primesplit: answers prime-split queries from standard input (see prime_split.h).
#include <iostream>

#include "prime_split.h"

int main() {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    return answer_queries(std::cin, std::cout, std::cerr);
}
