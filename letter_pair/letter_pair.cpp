// Classifies one word by the letters it holds. At most four linear scans of the word
// (one per letter, the second of a pair only when the first is present). Verified by a
// table of named words, bytes >= 0x80 and a word of several MB among them.
#include "letter_pair.h"

#include <cstring>

std::string s;

bool go(char c) {
    return std::memchr(s.data(), c, s.size()) != nullptr;
}

std::string_view classify_word(std::istream& in) {
    s.clear();
    // Extraction skips leading white space as the classic locale defines it (space,
    // \t \n \v \f \r) and stops before the next one; on input that is empty or only
    // white space it reads nothing and `s` stays empty.
    in >> s;
    if (go('Q') && go('Z')) return "QZ";
    if (go('q') && go('z')) return "qz";
    return ":(";
}
