// The classifier on a table of named words: precedence, case, white space, raw bytes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "letter_pair.h"

namespace {

using namespace std::string_literals;

// One named row of the table: the name is printed when the row fails, and the input is a
// std::string so that embedded NUL bytes such as "q\0z"s survive.
struct Case {
    const char* name;
    std::string input;
    const char* answer;
};

TEST(LetterPair, ClassifiesTheFirstWord) {
    // Eight MiB of 'x' between Z and Q make a word that spans many reader blocks; its substr(1)
    // drops the Z, so that row's first word holds only Q.
    const std::string long_word = "Z" + std::string(8 << 20, 'x') + "Q";
    const Case cases[] = {
        {"empty input", "", ":("},
        {"white space only", " \t\r\n\v\f\n", ":("},
        {"both capitals adjacent", "QZ", "QZ"},
        {"Z before Q, far apart", "Zebra-Quiz-maQ", "QZ"},
        {"capitals win over small letters", "qzQZ", "QZ"},
        {"one capital, both small letters", "QuiZzical-q", "QZ"},
        {"only Q among capitals, both small letters", "Qqz", "qz"},
        {"small letters in either order", "zq", "qz"},
        {"capital Q with small z does not mix cases", "Qz", ":("},
        {"capital Z with small q does not mix cases", "qZ", ":("},
        {"capital Q alone", "Q", ":("},
        {"no letter of interest", "hello", ":("},
        {"leading spaces and blank lines are skipped", "\n\n   \t QZ", "QZ"},
        {"a word after a first block of 100,000 blanks", std::string(100000, ' ') + "QZ", "QZ"},
        {"letters only in the second word", "Q Z", ":("},
        {"pair in the second word is ignored", "abc\nQZqz\n", ":("},
        {"carriage return ends the word", "Q\rZ", ":("},
        {"bytes >= 0x80 are part of the word", "\xd0Q\xff\x80Z\xa0", "QZ"},
        {"0xA0 and 0x85 are not white space", "q\xa0\x85z", "qz"},
        {"a NUL byte is part of the word", "q\0z"s, "qz"},
        {"fullwidth Q and Z in UTF-8 are other bytes", "\xef\xbc\xb1\xef\xbc\xba", ":("},
        {"white space inside a group of eight bytes", "abcdefghijklmQ\tZ", ":("},
        {"control bytes that are not white space, in groups", "Q\x01\x02\x1f\x7f\x0e\x00\x1bZ"s, "QZ"},
        {"a blank just after the reader's first block", std::string(8191, 'x') + "Q Z", ":("},
        {"a word across the reader's blocks", std::string(8190, 'x') + "QxZ", "QZ"},
        {"several MB word with the capitals at its ends", long_word, "QZ"},
        {"several MB word, then the pair in a second word", long_word.substr(1) + " Z", ":("},
    };
    for (const Case& c : cases) {
        // A fresh stream for each row, so each classify_word call sees only that row's bytes.
        std::istringstream in(c.input);
        EXPECT_EQ(classify_word(in), c.answer) << c.name;
    }
}

TEST(LetterPair, KnowsTheBytesOfTheLastWord) {
    // A byte 0xFF read as char must count as a word byte and not as the end of the stream.
    std::istringstream in("  \n\xffq\xfe  second");
    classify_word(in);
    for (const char c : {'\xff', 'q', '\xfe'}) EXPECT_TRUE(go(c)) << static_cast<int>(c);
    // Only the bytes of the last word count: not the second word's bytes, not the blanks around
    // the word, and not a NUL that never occurred in it.
    for (const char c : {'z', 's', ' ', '\n', '\0'}) EXPECT_FALSE(go(c)) << static_cast<int>(c);
    std::istringstream empty("   ");
    // An all-blank input leaves no word, so go is false for every byte, NUL included.
    classify_word(empty);
    EXPECT_FALSE(go('q'));
    EXPECT_FALSE(go('\0'));
}

}  // namespace
