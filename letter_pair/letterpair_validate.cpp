// letterpair_validate: proves that a letter-pair test file is one word and a line feed:
// at least one byte, at most 10^7, none of them white space as letterpair reads it (space,
// tab, line feed, carriage return, vertical tab, form feed).
// An ordinary testlib validator: exit status 0 when valid, else testlib's FAIL line and 3.
// O(length) time and memory. Verified by end-to-end cases.
#include <string>

#include "testlib.h"
#include "validator_hint.h"

constexpr size_t max_length = 10000000;

int main(int argc, char* argv[]) {
    hint_reads_stdin("letterpair_validate", argc, argv);
    registerValidation(argc, argv);
    const std::string word = inf.readToken();
    inf.ensuref(word.size() <= max_length, "the word has %zu bytes, more than the limit of %zu", word.size(),
                max_length);
    for (size_t i = 0; i < word.size(); ++i) {
        // testlib takes these two bytes as part of a token; letterpair ends its word there.
        inf.ensuref(word[i] != '\v', "byte %zu of the word is a vertical tab (0x0B), white space to letterpair", i + 1);
        inf.ensuref(word[i] != '\f', "byte %zu of the word is a form feed (0x0C), white space to letterpair", i + 1);
    }
    inf.readEoln();
    inf.readEof();
    return 0;
}
