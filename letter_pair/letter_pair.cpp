// Classifies one word by the letters it holds: the word is read in blocks as the stream
// buffer holds them, and each block's bytes are noted in a set of 256 as they arrive, so
// that no word, from a file or a pipe, is ever copied or given room. O(length), O(1)
// memory. Verified by a table of named words, bytes >= 0x80 and a word of several MB among
// them, and against a plain byte scan (oracles/letter_scan.h) by the fuzzer.
#include "letter_pair.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "blank.h"

namespace {

std::array<bool, 256> held{};  // the bytes of the last word read

// The first byte from p on that is white space, or end. Eight bytes at a time: a word
// with no byte below 0x21 cannot hold white space.
const char* skip_word_bytes(const char* p, const char* end) {
    constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
    for (uint64_t x; end - p >= 8; p += 8) {
        std::memcpy(&x, p, 8);
        if (((x - 0x21 * ones) & ~x & highs) != 0) break;
    }
    while (p < end && !is_blank(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// Skips leading white space as the classic locale defines it (space, \t \n \v \f \r) and
// notes the bytes up to the next one, as stream extraction would read them; on input that
// is empty or only white space it notes nothing. Each block is what the stream buffer
// holds after one refill, so a word typed on a terminal ends with its line.
void read_word(std::istream& in) {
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
        const char* const q = skip_word_bytes(p, end);
        for (; p < q; ++p) held[static_cast<unsigned char>(*p)] = true;
        if (q < end) return;
    }
}

}  // namespace

bool go(char c) { return held[static_cast<unsigned char>(c)]; }

std::string_view classify_word(std::istream& in) {
    held.fill(false);
    read_word(in);
    if (go('Q') && go('Z')) return "QZ";
    if (go('q') && go('z')) return "qz";
    return ":(";
}
