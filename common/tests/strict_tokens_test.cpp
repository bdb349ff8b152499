// The strict token reader on a table of inputs: what each token reads as, or the message it
// gives, whether the token is met by the fast path or by the byte-by-byte one (a long blank
// run, or a token that straddles the end of a 64 KiB block, sends it there).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "strict_tokens.h"

namespace {

using namespace std::string_literals;

// Reads every number of `text`; after the last one, the message of the failed read
// ("expected x, found ..."), or "" when the input simply ended.
struct Outcome {
    std::vector<int32_t> numbers;
    std::string failure;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome read_all(const std::string& text) {
    std::istringstream in(text);
    TokenReader tokens(in);
    Outcome got;
    int32_t value = 0;
    while (tokens.read_int32(value)) got.numbers.push_back(value);
    got.failure = tokens.failure("x");
    if (got.failure == "expected x, found the end of the input") got.failure.clear();
    return got;
}

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    for (int32_t v : o.numbers) out << v << ' ';
    return out << "then '" << o.failure << "'";
}

std::string not_a_number(const std::string& shown) {
    return "expected x, found '" + shown + "', which is not a decimal integer";
}

std::string outside(const std::string& shown) {
    return "expected x, found '" + shown + "', which is outside the 32-bit range";
}

struct Case {
    const char* name;
    std::string input;
    Outcome want;
};

TEST(TokenReader, ReadsNumbersAndNamesTheFirstBadToken) {
    const std::string block_minus_two(65536 - 2, ' ');
    const Case cases[] = {
        {"empty input", "", {{}, ""}},
        {"blanks only", " \t\n\v\f\r", {{}, ""}},
        {"every blank separates", "1 2\t3\n4\v5\f6\r7", {{1, 2, 3, 4, 5, 6, 7}, ""}},
        {"signs and leading zeros", "+5 -0 -007 0000000000000000042", {{5, 0, -7, 42}, ""}},
        {"the 32-bit limits", "-2147483648 2147483647", {{INT32_MIN, INT32_MAX}, ""}},
        {"one past the top", "1 2147483648", {{1}, outside("2147483648")}},
        {"one past the bottom", "-2147483649", {{}, outside("-2147483649")}},
        {"the bottom with a leading zero (the slow path)", "-02147483648 -02147483649",
         {{INT32_MIN}, outside("-02147483649")}},
        {"far past 64 bits", "99999999999999999999", {{}, outside("99999999999999999999")}},
        {"letters", "7 abc 8", {{7}, not_a_number("abc")}},
        {"digits then letters", "12ab", {{}, not_a_number("12ab")}},
        {"exponent notation", "1e9", {{}, not_a_number("1e9")}},
        {"a sign alone", "- 5", {{}, not_a_number("-")}},
        {"two signs", "--5", {{}, not_a_number("--5")}},
        {"a sign inside", "5-5", {{}, not_a_number("5-5")}},
        {"a NUL byte is part of a token", "1\0 2"s, {{}, not_a_number("1\\x00")}},
        {"raw bytes are shown as \\xHH", "4\xff\x01\x7f", {{}, not_a_number("4\\xff\\x01\\x7f")}},
        {"24 bytes are shown whole", std::string(24, 'z'), {{}, not_a_number(std::string(24, 'z'))}},
        {"25 bytes are cut to 24", std::string(25, 'z'), {{}, not_a_number(std::string(24, 'z') + "...")}},
        {"a long number is cut too", std::string(1000, '9'), {{}, outside(std::string(24, '9') + "...")}},
        {"a long blank run", "1" + std::string(200000, ' ') + "2", {{1, 2}, ""}},
        {"a number across a block's end", block_minus_two + "12345 6", {{12345, 6}, ""}},
        {"a bad token across a block's end", block_minus_two + "123x4", {{}, not_a_number("123x4")}},
        {"a number at the very end", "17", {{17}, ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_all(c.input), c.want) << c.name;
    }
}

TEST(QuoteToken, ShowsBytesAndCutsLongTokens) {
    EXPECT_EQ(quote_token("plain"), "plain");
    EXPECT_EQ(quote_token("a\nb\x80"), "a\\x0ab\\x80");
    EXPECT_EQ(quote_token(std::string(24, 'q')), std::string(24, 'q'));
    EXPECT_EQ(quote_token(std::string(25, 'q')), std::string(24, 'q') + "...");
    // The cut counts input bytes, not shown characters.
    EXPECT_EQ(quote_token(std::string(30, '\x01')).size(), 24 * 4 + 3);
}

}  // namespace
