// One input = letterpair's whole standard input; the verdict must be one of its three words
// and must match a direct scan of the first token.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "letter_pair.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    const std::string_view verdict = classify_word(in);

    std::istringstream again(input);
    std::string word;
    again >> word;
    const auto has = [&](char c) { return word.find(c) != std::string::npos; };
    const std::string_view expected = has('Q') && has('Z') ? "QZ" : has('q') && has('z') ? "qz" : ":(";
    require(verdict == expected);
    return 0;
}
