// letterpair_validate: proves that a letter-pair test file is one word and a line feed:
// at least one byte, at most 10^7, none of them white space as letterpair reads it (space,
// tab, line feed, carriage return, vertical tab, form feed); every other byte, 0xFF too.
// A testlib validator that reads the bytes itself: testlib takes a byte 0xFF on standard
// input for the end of the file, so it would cut such a word short. Each failure is the
// one testlib's reads would give, with its position (`FAIL Expected EOLN (stdin, line 1)`).
// One pass over the bytes in blocks, O(1) memory. Verified by end-to-end cases.
#include <cstdio>
#include <string>

#include "testlib.h"
#include "validator_hint.h"

namespace {

constexpr size_t max_length = 10000000;

// Standard input byte by byte, through a block read with the C library (as a build against
// a real testlib reads it): the next byte, or EOF.
class Bytes {
public:
    int next() {
        if (at_ == got_) {
            got_ = std::fread(block_, 1, sizeof block_, stdin);
            at_ = 0;
            if (got_ == 0) return EOF;
        }
        return static_cast<unsigned char>(block_[at_++]);
    }

private:
    char block_[1 << 16];
    size_t at_ = 0, got_ = 0;
};

// The blanks that end a token for testlib (letterpair also ends its word at \v and \f).
bool testlib_blank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

[[noreturn]] void fail_at(int line, const std::string& what) { quitf(_fail, "%s (stdin, line %d)", what.c_str(), line); }

}  // namespace

int main(int argc, char* argv[]) {
    hint_reads_stdin("letterpair_validate", argc, argv);
    registerValidation(argc, argv);
    static Bytes in;
    int c = in.next();
    if (c == EOF) fail_at(1, "Unexpected end of file - token expected");
    if (testlib_blank(c)) fail_at(1, "Unexpected white-space - token expected");
    size_t length = 0, white_at = 0;  // the first vertical tab or form feed, counted from 1
    int white = 0;
    for (; c != EOF && !testlib_blank(c); c = in.next()) {
        ++length;
        if (white_at == 0 && (c == '\v' || c == '\f')) white_at = length, white = c;
    }
    if (length > max_length) {
        fail_at(1, "the word has " + std::to_string(length) + " bytes, more than the limit of " +
                       std::to_string(max_length));
    }
    if (white_at != 0) {
        fail_at(1, "byte " + std::to_string(white_at) + " of the word is " +
                       (white == '\v' ? "a vertical tab (0x0B)" : "a form feed (0x0C)") + ", white space to letterpair");
    }
    if (c != '\n') fail_at(1, "Expected EOLN");
    if (in.next() != EOF) fail_at(2, "Expected EOF");
    inf.readEof();  // at the end already: testlib's own check that a validator read it all
    return 0;
}
