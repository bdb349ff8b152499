// Classifies one word by the letters it holds: the word is read in blocks as the stream
// buffer holds them, then at most four memchr scans (one per letter, the second of a pair
// only when the first is present). Verified by a table of named words, bytes >= 0x80 and
// a word of several MB among them.
#include "letter_pair.h"

#include <cstdint>
#include <cstring>

#include "blank.h"

std::string s;

bool go(char c) {
    return std::memchr(s.data(), c, s.size()) != nullptr;
}

// The first byte from p on that is white space, or end. Eight bytes at a time: a word
// with no byte below 0x21 cannot hold white space.
static const char* skip_word_bytes(const char* p, const char* end) {
    constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
    for (uint64_t x; end - p >= 8; p += 8) {
        std::memcpy(&x, p, 8);
        if (((x - 0x21 * ones) & ~x & highs) != 0) break;
    }
    while (p < end && !is_blank(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// Skips leading white space as the classic locale defines it (space, \t \n \v \f \r) and
// appends the bytes up to the next one, as stream extraction does; on input that is empty
// or only white space it reads nothing. Each block is what the stream buffer holds after
// one refill, so a word typed on a terminal ends with its line.
static void read_word(std::istream& in, std::string& word) {
    char block[1 << 13];
    bool started = false;
    while (in.peek() != std::istream::traits_type::eof()) {
        const std::streamsize got = in.readsome(block, sizeof block);
        const char* p = block;
        const char* const end = block + got;
        if (!started) {
            while (p < end && is_blank(static_cast<unsigned char>(*p))) ++p;
            started = p < end;
        }
        const char* q = skip_word_bytes(p, end);
        word.append(p, q);
        if (q < end) return;
    }
}

std::string_view classify_word(std::istream& in) {
    s.clear();
    read_word(in, s);
    if (go('Q') && go('Z')) return "QZ";
    if (go('q') && go('z')) return "qz";
    return ":(";
}
