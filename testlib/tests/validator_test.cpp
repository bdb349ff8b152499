// The validator side of the testlib subset, read by read: strict tokens and integers, range
// messages and human-readable bounds, characters and line ends, lines and patterns, position
// items and their markers, ensure/quitf, message limits and the overview log. Each case runs
// in-process on given bytes and compares the failure message as testlib prints it.
#include <gtest/gtest.h>

#include <functional>

#include "in_process.h"

namespace {

// Runs `read` on `input` as inf's bytes: "" when it passes, else the failure message.
std::string outcome(const std::string& input, const std::function<void()>& read) {
    // Starts from a clean run state with every stream unbound, so nothing from an earlier case
    // leaks in; it must come before bindText, since fresh_run unbinds inf.
    testlib_test::fresh_run(testlib_subset::Mode::validator);
    inf.bindText(input);
    // A read that fails throws here instead of ending the process, and ending_of turns that into a
    // value.
    const testlib_test::Ending ending = testlib_test::ending_of(read);
    // Only the message is compared, not the verdict, so a case's expected text is exactly what
    // follows the verdict word on standard error.
    return ending.ended ? ending.failure.message : std::string();
}

// One table row: the bytes inf reads, the reads to run on them, and the failure message they must
// give.
struct Case {
    const char* name;
    std::string input;
    std::function<void()> read;
    std::string message;  // "" for a pass
};

// Every case runs even after a mismatch, since EXPECT_EQ does not stop the test; the case name and
// its input, printed with escapes so that NUL, CR and 0xFF bytes show, tell which row failed.
void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(c.input, c.read), c.message) << c.name << ", input " << testing::PrintToString(c.input);
    }
}

// A one-byte string holding NUL; adding it to a std::string keeps the byte, where a string literal
// would end at it.
const std::string nul(1, '\0');

// The usual shape of a one-line validator: an integer in [1, 10], its line end, then exactly the
// end of input.
void one_n() {
    inf.readInt(1, 10, "n");
    inf.readEoln();
    inf.readEof();
}

// readInts expects single spaces between elements, so with too few elements it meets the LF where
// a space should be ("short array" below gives character #10).
void n_and_array() {
    const int n = inf.readInt(1, 5, "n");
    inf.readEoln();
    inf.readInts(n, 1, 10, "a");
    inf.readEoln();
    inf.readEof();
}

// Each case shows one strictness rule: no CR before LF, no trailing or leading blank, no extra
// empty line, no leading zero. The last row passes because a 0xFF byte is taken as the end of
// input, so readEof accepts "junk" after it.
TEST(Validator, ReferenceExamples) {
    check({
        {"valid", "5\n", one_n, ""},
        {"no line end", "5", one_n, "Expected EOLN (stdin, line 1)"},
        {"CRLF", "5\r\n", one_n, "Expected EOLN (stdin, line 1)"},
        {"trailing blank", "5 \n", one_n, "Expected EOLN (stdin, line 1)"},
        {"blank line after", "5\n\n", one_n, "Expected EOF (stdin, line 2)"},
        {"leading zero", "05\n", one_n, "Expected integer, but \"05\" found (stdin, line 1)"},
        {"leading blank", " 5\n", one_n, "Unexpected white-space - token expected (stdin, line 1)"},
        {"empty line", "\n", one_n, "Unexpected white-space - token expected (stdin, line 1)"},
        {"empty", "", one_n, "Unexpected end of file - token expected (stdin, line 1)"},
        {"above range", "11\n", one_n, "Integer parameter [name=n] equals to 11, violates the range [1, 10] (stdin, line 1)"},
        {"above int32", "2147483648\n", one_n, "Expected int32, but \"2147483648\" found (stdin, line 1)"},
        {"array valid", "3\n1 2 10\n", n_and_array, ""},
        {"array element", "3\n1 2 11\n", n_and_array,
         "Integer element a[3] equals to 11, violates the range [1, 10] (stdin, line 2)"},
        {"two blanks", "3\n1  2 3\n", n_and_array, "Unexpected white-space - token expected (stdin, line 2)"},
        {"short array", "3\n1 2\n", n_and_array, "Unexpected character #10, but ' ' expected (stdin, line 2)"},
        {"tab between", "2\n1\t2\n", n_and_array, "Unexpected character '\t', but ' ' expected (stdin, line 2)"},
        {"byte 0xFF ends the input", "5\n\xff" "junk", one_n, ""},
    });
}

TEST(Validator, IntegerTokens) {
    const auto read_long = [] { inf.readLong(); };
    const auto read_int = [] { inf.readInt(); };
    const auto read_unsigned = [] { inf.readUnsignedLong(); };
    // The kind word differs per read: "int32" for readInt, "integer" for readLong, "unsigned
    // integer" for readUnsignedLong.
    const auto bad = [](const std::string& token, const char* kind) {
        return "Expected " + std::string(kind) + ", but \"" + token + "\" found (stdin, line 1)";
    };
    // A 70-byte token is quoted shortened: its first 30 bytes, "...", and its last 31 bytes.
    std::vector<Case> cases = {
        {"zero", "0", read_long, ""},
        {"negative", "-5", read_long, ""},
        {"64-bit minimum", "-9223372036854775808", read_long, ""},
        {"64-bit maximum", "9223372036854775807", read_long, ""},
        {"int32 minimum", "-2147483648", read_int, ""},
        {"int32 below", "-2147483649", read_int, bad("-2147483649", "int32")},
        {"64-bit above", "9223372036854775808", read_long, bad("9223372036854775808", "integer")},
        {"64-bit below", "-9223372036854775809", read_long, bad("-9223372036854775809", "integer")},
        {"21 bytes", "-0000000000000000001", read_long, bad("-0000000000000000001", "integer")},
        {"NUL byte", "1" + nul + "2", read_long, "Expected integer, but \"1~2\" found (it contains \\0) (stdin, line 1)"},
        {"unsigned NUL byte", "1" + nul, read_unsigned,
         "Expected unsigned integer, but \"1~\" found (it contains \\0) (stdin, line 1)"},
        {"unsigned maximum", "18446744073709551615", read_unsigned, ""},
        {"unsigned above", "18446744073709551616", read_unsigned,
         bad("18446744073709551616", "unsigned integer")},
        {"unsigned negative", "-1", read_unsigned, bad("-1", "unsigned integer")},
        {"unsigned leading zero", "01", read_unsigned, bad("01", "unsigned integer")},
        {"long token shortened", std::string(70, '7'), read_long,
         bad(std::string(30, '7') + "..." + std::string(31, '7'), "integer")},
    };
    // Leading zeros, a minus zero, a plus sign, a lone minus, exponent, point, hex and overflow
    // are each refused by readLong; the token doubles as the case name.
    for (const char* token : {"00", "05", "-0", "-05", "+5", "-", "1e1", "5.0", "0x5", "99999999999999999999"}) {
        cases.push_back({token, token, read_long, bad(token, "integer")});
    }
    check(cases);
}

// Elements are numbered from 1 unless a base is given, so the second element is "[index=2]" by
// default and "a[1]" with base 0.
TEST(Validator, RangeMessagesAndBounds) {
    check({
        {"unnamed", "11", [] { inf.readInt(1, 10); }, "Integer 11 violates the range [1, 10] (stdin, line 1)"},
        {"unnamed element", "1 11", [] { inf.readInts(2, 1, 10); },
         "Integer element [index=2] equals to 11, violates the range [1, 10] (stdin, line 1)"},
        {"index base 0", "1 11", [] { inf.readInts(2, 1, 10, "a", 0); },
         "Integer element a[1] equals to 11, violates the range [1, 10] (stdin, line 1)"},
        {"long bounds", "-1000000001", [] { inf.readLong(-1000000000LL, 1230000000LL, "x"); },
         "Integer parameter [name=x] equals to -1000000001, violates the range [-10^9, 123*10^7] (stdin, line 1)"},
        {"long elements", "5 -2000000001", [] { inf.readLongs(2, -2000000000LL, 10000000LL, "v"); },
         "Integer element v[2] equals to -2000000001, violates the range [-2*10^9, 10^7] (stdin, line 1)"},
        {"unsigned", "5", [] { inf.readUnsignedLong(10000000ULL, 10000000000000000000ULL, "u"); },
         "Unsigned integer parameter [name=u] equals to 5, violates the range [10^7, 10^19] (stdin, line 1)"},
        {"plain below 10^7", "0", [] { inf.readInt(1000000, 2147483647, "~n~"); },
         "Integer parameter [name=~n~] equals to 0, violates the range [1000000, 2147483647] (stdin, line 1)"},
        {"size below 0", "", [] { inf.readInts(-1, 1, 2); }, "readInts: size should be non-negative."},
        {"size above 10^8", "", [] { inf.readLongs(100000001, 1LL, 2LL); }, "readLongs: size should be at most 100000000."},
        {"size 0 reads nothing", "", [] { inf.readInts(0, 1, 2); inf.readEof(); }, ""},
    });
    // Bounds as range messages show them: 10^7 and beyond in magnitude become a power of ten with
    // an optional factor (1230000000 is 123*10^7), smaller ones and numbers without trailing zeros
    // such as 2147483647 stay plain.
    const struct {
        long long value;
        const char* shown;
    } bounds[] = {{0, "0"},           {1000000, "1000000"},          {10000000, "10^7"},
                  {-1000000000, "-10^9"}, {1230000000, "123*10^7"}, {-2000000000, "-2*10^9"},
                  {2147483647, "2147483647"}, {-10, "-10"}};
    // readable is checked on its own here, without any read.
    for (const auto& b : bounds) EXPECT_EQ(testlib_subset::readable(b.value), b.shown) << b.value;
    // 10^19 lies above the long long range, so it goes through the unsigned overload.
    EXPECT_EQ(testlib_subset::readable(10000000000000000000ULL), "10^19");
}

TEST(Validator, DoublesAndStrictDoubles) {
    // Returns a reader of one strict double in [-100, 100] with lo to hi digits after the point;
    // making a new lambda per call gives each case its own digit bounds.
    const auto strict = [](int lo, int hi) { return [lo, hi] { inf.readStrictDouble(-100, 100, lo, hi, "x"); }; };
    const auto not_strict = [](const std::string& token) {
        return "Expected strict double, but \"" + token + "\" found (stdin, line 1)";
    };
    // Double values in range messages use default stream formatting with six significant digits,
    // so -1234567 appears as -1.23457e+06 and 200.0 as 200.
    std::vector<Case> cases = {
        {"double", "1.5", [] { EXPECT_EQ(inf.readReal(1, 2, "d"), 1.5); }, ""},
        {"NaN refused", "nan", [] { inf.readDouble(); }, "Expected double, but \"nan\" found (stdin, line 1)"},
        {"double range in stream formatting", "1234567", [] { inf.readDouble(0, 1e9, "d"); }, ""},
        {"double range", "-1234567", [] { inf.readDouble(0, 1e9, "d"); },
         "Double parameter [name=d] equals to -1.23457e+06, violates the range [0, 1e+09] (stdin, line 1)"},
        {"doubles one space apart", "1 2.5", [] { EXPECT_EQ(inf.readReals(2, 0, 3), std::vector<double>({1, 2.5})); }, ""},
        {"strict", "-1.25", strict(0, 2), ""},
        {"strict without a point", "7", strict(0, 2), ""},
        {"strict zero", "0.0", strict(1, 1), ""},
        {"strict, too few digits after the point", "7", strict(1, 2),
         "Expected strict double with number of digits after point in range [1,2], but \"7\" found (stdin, line 1)"},
        {"strict, too many", "1.125", strict(1, 2),
         "Expected strict double with number of digits after point in range [1,2], but \"1.125\" found (stdin, line 1)"},
        {"strict, minus before zero", "-0.00", strict(0, 5), "Redundant minus in \"-0.00\" found (stdin, line 1)"},
        {"strict, minus before a zero integer", "-0", strict(0, 5), "Redundant minus in \"-0\" found (stdin, line 1)"},
        {"strict range", "100.5", strict(0, 2),
         "Strict double parameter [name=x] equals to 100.5, violates the range [-100, 100] (stdin, line 1)"},
        {"strict elements", "1.0 200.0", [] { inf.readStrictReals(2, 0, 10, 1, 1, "v"); },
         "Strict double element v[2] equals to 200, violates the range [0, 10] (stdin, line 1)"},
        {"strict at the end", "", strict(0, 2), "Unexpected end of file - token expected (stdin, line 1)"},
    };
    // Each token breaks the strict form in one way, such as a leading zero, a bare point, a sign,
    // an exponent, a comma or hex, and is refused with the same message.
    for (const char* token : {"01.5", "00", "1.", ".5", "+1.5", "1e5", "1.2.3", "-", "-.5", "1,5", "inf", "0x1"}) {
        cases.push_back({token, token, strict(0, 5), not_strict(token)});
    }
    check(cases);
    // Strict double names count in the overview log.
    EXPECT_EQ(outcome("0.5 1.0", [] { inf.readStrictDoubles(2, 0.5, 1, 1, 1, "w"); }), "");
    EXPECT_EQ(testlib_subset::overview_log(), "\"w\": min-value-hit max-value-hit\n");
}

TEST(Validator, CharactersLineEndsAndEnd) {
    check({
        {"any byte is a token byte", "a\x0b\x0c\x80" + nul + "b\n",
         [] {
             // Vertical tab, form feed, 0x80 and NUL are all token bytes; the token stops only at
             // the LF.
             EXPECT_EQ(inf.readToken(), "a\x0b\x0c\x80" + nul + "b");
             inf.readEoln();
             inf.readEof();
         },
         ""},
        {"readChar at the end", "x",
         [] {
             EXPECT_EQ(inf.readChar(), 'x');
             // Past the end readChar returns 0xFF, the same value as a real 0xFF byte.
             EXPECT_EQ(inf.readChar(), '\xff');
         },
         ""},
        {"readChar consumes a byte 0xFF", "\xff" "a", [] {
             // A real 0xFF byte is consumed like any other byte, so the next readChar moves on to
             // 'a'.
             EXPECT_EQ(inf.readChar(), '\xff');
             EXPECT_EQ(inf.readChar(), 'a');
         }, ""},
        {"readChar(0xFF) at the end", "", [] { inf.readChar('\xff'); inf.readEof(); }, ""},
        {"eof consumes a byte 0xFF", "\xff" "a", [] { EXPECT_TRUE(inf.eof()); EXPECT_EQ(inf.readChar(), 'a'); }, ""},
        {"eoln consumes a byte 0xFF", "\xff" "a", [] { EXPECT_FALSE(inf.eoln()); EXPECT_EQ(inf.readChar(), 'a'); }, ""},
        {"seekEof consumes a byte 0xFF", " \xff" "a", [] { EXPECT_TRUE(inf.seekEof()); EXPECT_EQ(inf.readChar(), 'a'); }, ""},
        {"seekEoln consumes a byte 0xFF", "\t\xff" "a", [] { EXPECT_FALSE(inf.seekEoln()); EXPECT_EQ(inf.readChar(), 'a'); }, ""},
        {"a token leaves a byte 0xFF after it", "5\xff\n", [] { inf.readInt(); inf.readEoln(); }, "Expected EOLN (stdin, line 1)"},
        {"space expected at the end", "", [] { inf.readSpace(); }, "Unexpected character '\xff', but ' ' expected (stdin, line 1)"},
        {"CR instead of a space", "\r", [] { inf.readSpace(); }, "Unexpected character #13, but ' ' expected (stdin, line 1)"},
        {"other byte", "a", [] { inf.readChar('b'); }, "Unexpected character 'a', but 'b' expected (stdin, line 1)"},
        {"line counted by LF only", "1\r\r\n2\n\nx",
         [] {
             inf.readInt();
             inf.readChar('\r');
             inf.readChar('\r');
             inf.readEoln();
             inf.readInt();
             inf.readEoln();
             inf.readEoln();
             inf.readEof();
         },
         "Expected EOF (stdin, line 4)"},
        {"eof and eoln consume nothing else", "5\nx",
         [] {
             // eof and eoln only look; on a byte that does not match they leave it in place.
             EXPECT_FALSE(inf.eof());
             EXPECT_FALSE(inf.eoln());
             inf.readInt();
             // A true eoln consumes the LF, so the second call sees 'x' and is false.
             EXPECT_TRUE(inf.eoln());
             EXPECT_FALSE(inf.eoln());
             EXPECT_EQ(inf.readToken(), "x");
             // eof is true at the end while eoln is false there, and readEof still passes
             // afterwards.
             EXPECT_TRUE(inf.eof());
             EXPECT_FALSE(inf.eoln());
             inf.readEof();
         },
         ""},
        {"seekEoln skips spaces and tabs", "5 \t \n\t\r\n",
         [] {
             inf.readInt();
             // Skips space, tab and space and takes the LF; the second call skips the tab but
             // stops at the CR.
             EXPECT_TRUE(inf.seekEoln());
             EXPECT_FALSE(inf.seekEoln()) << "a CR is not skipped";
         },
         ""},
        {"seekEof skips every blank", "5 \t\r\n\n \n",
         [] {
             inf.readInt();
             // Spaces, tabs, CR and LF are all skipped up to the end, so readEof passes.
             EXPECT_TRUE(inf.seekEof());
             inf.readEof();
         },
         ""},
        {"seekEof before a token", "5 \n 6",
         [] {
             inf.readInt();
             EXPECT_FALSE(inf.seekEof());
             inf.readEof();
         },
         "Expected EOF (stdin, line 2)"},
    });
}

TEST(Validator, LinesAndPatterns) {
    // Reads one line, expects `expected`, then the end of input; in failing rows the failure comes
    // first, so the expected text is never compared.
    const auto line_is = [](const char* expected) {
        return [expected] {
            EXPECT_EQ(inf.readLine(), expected);
            inf.readEof();
        };
    };
    // A lone CR is dropped and the byte after it is kept whatever it is, so "a\r\r\n" gives "a\r";
    // in "a\r\n" the LF is taken that way and no line end is left.
    check({
        {"line", "a b\n", line_is("a b"), ""},
        {"lone CR dropped", "a\rb\n", line_is("ab"), ""},
        {"CR after a lone CR is kept", "a\r\r\n", line_is("a\r"), ""},
        {"the byte after a lone CR is taken", "a\r\r\t\n", line_is("a\r\t"), ""},
        {"CRLF", "a\r\n", line_is(""), "Expected EOLN (stdin, line 1)"},
        {"no LF", "abc", line_is(""), "Expected EOLN (stdin, line 1)"},
        {"empty input", "", line_is(""), "Expected EOLN (stdin, line 1)"},
        {"second line", "x\nyz", [] { inf.readLine(); inf.readLine(); }, "Expected EOLN (stdin, line 2)"},
        {"spaces in a pattern are dropped", "a b\n", [] { inf.readLine("[a-z ]+"); },
         "Line \"a b\" doesn't correspond to pattern \"[a-z ]+\" (stdin, line 1)"},
        {"escaped space", "a b\n", [] { inf.readLine("[a-z\\ ]+"); }, ""},
        {"named line", "a1\n", [] { inf.readLine("[a-z]+", "s"); },
         "Line [name=s] equals to \"a1\", doesn't correspond to pattern \"[a-z]+\" (stdin, line 1)"},
        {"line elements", "ab\nc1\n", [] { inf.readLines(2, "[a-z]+", "s"); },
         "Line element s[2] equals to \"c1\", doesn't correspond to pattern \"[a-z]+\" (stdin, line 2)"},
        {"no backtracking", "abz", [] { inf.readToken("[a-z]*z"); },
         "Token \"abz\" doesn't correspond to pattern \"[a-z]*z\" (stdin, line 1)"},
        {"named token", "ab1", [] { inf.readToken("[a-z]+", "w"); },
         "Token parameter [name=w] equals to \"ab1\", doesn't correspond to pattern \"[a-z]+\" (stdin, line 1)"},
        {"token elements", "ab c1", [] { inf.readTokens(2, "[a-z]+", "w"); },
         "Token element w[2] equals to \"c1\", doesn't correspond to pattern \"[a-z]+\" (stdin, line 1)"},
        {"unnamed token elements", "ab c1", [] { inf.readTokens(2, "[a-z]+"); },
         "Token element [index=2] equals to \"c1\" doesn't correspond to pattern \"[a-z]+\" (stdin, line 1)"},
        {"marker byte in the token", "a\x0b" "b", [] { inf.readToken("[a-z]{1,5}"); },
         "Token \"a\x0b" "b\" doesn't correspond to pattern \"[a-z]{1,5}\" \x0bstdin\x11 \x0bline 1\x11"},
        {"marker byte in a test case: the test case twice", "a\x0b" "b", [] { setTestCase(3); inf.readToken("[a-z]{1,5}"); },
         "Token \"a\x0b" "b\" doesn't correspond to pattern \"[a-z]{1,5}\" \x0btest case 3\x11 \x0bstdin\x11 \x0bline 1\x11 "
         "\x0btest case 3\x11"},
        {"marker pair in the token", "a\x0b" "b\x11" "c", [] { inf.readToken("[a-z]{1,5}"); },
         "Token \"a(b, stdin, line 1)c\" doesn't correspond to pattern \"[a-z]{1,5}\""},
    });
    // Pattern rules as the table shows them: the whole text must match, repetition is greedy
    // without backtracking ("[a-z]*z" misses "z"), '.' is no wildcard, and a '*', '+' or "{2}"
    // with nothing before it is a literal.
    const struct {
        const char* pattern;
        const char* text;
        bool matches;
    } matches[] = {
        {"k=([ab]|c{2})", "k=a", true}, {"k=([ab]|c{2})", "k=cc", true}, {"k=([ab]|c{2})", "k=c", false},
        {"[a-z]*z", "z", false},        {"[^0-9]+", "ab", true},         {"[^0-9]+", "a1", false},
        {"a|bc", "bc", true},           {"a|bc", "abc", false},          {"x?y", "y", true},
        {"[0-9]{2,3}", "1234", false},  {"[0-9]{2,3}", "12", true},      {"[-a]+", "-a-", true},
        {"*", "*", true},               {"+a", "+a", true},              {"a**", "aa*", true},
        {"[]]", "]", false},            {"{2}", "{2}", true},            {"a{2}{3}", "aa{3}", true},
        {"a{2,}", "aa", true},          {"a{2,}", "aaa", false},         {"a{3a}", "aaa", true},
        {"a{0x3}", "", true},           {"a{-1,3}", "aaa", true},        {"a{-1,3}", "", true},
        {"{1,1000000001}", "{1,1000000001}", true},                       {"a\\", "a\\", false},
        {"[a-]+", "a-", true},          {".", "x", false},               {"\\[x", "[x", true},
    };
    // Each pattern is matched inside outcome, so an illegal pattern comes back as a message
    // instead of ending the test; `matched` is set only when matches returns.
    for (const auto& m : matches) {
        bool matched = false;
        EXPECT_EQ(outcome("", [&] { matched = pattern(m.pattern).matches(m.text); }), "") << m.pattern;
        EXPECT_EQ(matched, m.matches) << m.pattern << " on " << m.text;
    }
    // Illegal patterns, and the part that testlib names: a group followed by more is
    // named without what comes before its '(' and the '(' itself.
    const struct {
        std::string pattern, part;
    } illegal[] = {{"[a-", "[a-"},     {"(a)b", "a)b"}, {"(ab|cd)e?", "ab|cd)e?"}, {"a(b)c", "b)c"},
                   {"a|", ""},         {"", ""},        {"()", ""},                {"[a-\xfe]", "[a-\xfe]"},
                   {"a{3,2}", "a{3,2}"}, {"a{,2}", "a{,2}"}, {"a{1,2,3}", "a{1,2,3}"}, {"a{x}", "a{x}"}};
    // Each illegal pattern fails on its first matches call, and the message names the part shown
    // in the table.
    for (const auto& i : illegal) {
        EXPECT_EQ(outcome("", [&] { pattern(i.pattern).matches("a"); }), "pattern: Illegal pattern (or part) \"" + i.part + "\"")
            << i.pattern;
    }
}

// Position suffixes vary with the call: a stream's ensuref adds stream and line, a global ensuref
// adds nothing, inf.quitf before any read names only the stream, _fail drops the position, and
// quitf with _ok adds "()".
TEST(Validator, EnsureQuitAndPositions) {
    check({
        {"inf.ensuref", "5\n", [] { inf.readInt(); inf.readEoln(); inf.ensuref(false, "x = %d", 5); },
         "x = 5 (stdin, line 1)"},
        {"ensuref", "", [] { ensuref(false, "x = %d", 5); }, "x = 5"},
        {"ensuref passes", "", [] { ensuref(true, "x"); }, ""},
        {"ensure", "", [] { ensure(1 + 1 == 3); }, "Condition failed: \"1 + 1 == 3\""},
        {"inf.quitf before any read", "", [] { inf.quitf(_wa, "bad %s", "token"); }, "bad token (stdin)"},
        {"inf.quitf with _fail", "5", [] { inf.readInt(); inf.quitf(_fail, "bad"); }, "bad"},
        {"quitf with _ok", "", [] { quitf(_ok, "done"); }, "done ()"},
        {"quitf with _fail", "", [] { quitf(_fail, "bad"); }, "bad"},
        {"test case", "5", [] { setTestCase(2); inf.readInt(); inf.readEoln(); },
         "Expected EOLN (test case 2, stdin, line 1)"},
        {"tabs and line ends trimmed", "", [] { ensuref(false, "\t padded\r\n"); }, "padded"},
        {"trimmed before the position", "5", [] { inf.readInt(); inf.ensuref(false, "m\n"); }, "m (stdin, line 1)"},
        {"NUL byte cuts the message", nul, [] { inf.readSpace(); }, "Unexpected character ' (stdin, line 1)"},
        {"readChar() leaves the position", "x", [] { inf.readChar(); inf.ensuref(false, "m"); }, "m (stdin)"},
        {"readChar() keeps the last read's line", "5\n\n", [] {
             inf.readInt();
             inf.readChar();
             inf.readChar();
             inf.ensuref(false, "m");
         }, "m (stdin, line 1)"},
        {"test case on a global ensuref", "", [] { setTestCase(3); ensuref(false, "m"); }, "m (test case 3)"},
        {"test case on quitf with _wa", "", [] { setTestCase(3); quitf(_wa, "m"); }, "m (test case 3)"},
        {"test cases on quitf with _ok", "", [] { setTestCase(3); quitf(_ok, "m"); }, "m (3 test cases, test case 3)"},
        {"test case on a size failure", "", [] { setTestCase(3); inf.readInts(-1, 1, 2); },
         "readInts: size should be non-negative. (test case 3)"},
        {"test case 0 first counts from 1", "", [] { setTestCase(0); ensuref(false, "m"); }, "m (test case 1)"},
        {"and so later ones too", "", [] { setTestCase(0); setTestCase(1); ensuref(false, "m"); }, "m (test case 2)"},
        {"test case 0 later is 0", "", [] { setTestCase(2); setTestCase(0); ensuref(false, "m"); }, "m (test case 0)"},
        {"test case at the limit", "", [] { setTestCase(1073741823); ensuref(false, "m"); }, "m (test case 1073741823)"},
        {"test case beyond the limit", "", [] { setTestCase(1073741824); },
         "testCase expected fit in [1,1073741823], but 1073741824 doesn't (test case 1073741824)"},
        {"message trimmed", "", [] { ensuref(false, "  padded  "); }, "padded"},
    });
    // The prefix is 56 bytes, so prefix plus 31944 bytes of text comes to the 32000-byte limit.
    const std::string long_text(40000, 'x');
    const std::string prefix = "message length exceeds 32000, the message is truncated: ";
    // 40000 bytes: the prefix plus the first 31944 bytes.
    EXPECT_EQ(outcome("", [&] { ensuref(false, "%s", long_text.c_str()); }), prefix + long_text.substr(0, 31944));
    // A message of exactly 32000 bytes stays whole; from 32001 on it is cut.
    EXPECT_EQ(outcome("", [&] { ensuref(false, "%s", long_text.substr(0, 32000).c_str()); }), long_text.substr(0, 32000));
    // One byte over the limit is enough to cut the message in the same way.
    EXPECT_EQ(outcome("", [&] { ensuref(false, "%s", long_text.substr(0, 32001).c_str()); }),
              prefix + long_text.substr(0, 31944));
    // Any verdict but FAIL is raised again as FAIL, cutting the message a second time.
    EXPECT_EQ(outcome("", [&] { quitf(_wa, "%s", long_text.c_str()); }),
              prefix + (prefix + long_text).substr(0, 31944));
    // A stream's ensuref takes the same path as quitf with _wa, so its message is cut twice as
    // well.
    EXPECT_EQ(outcome("", [&] { inf.ensuref(false, "%s", long_text.c_str()); }),
              prefix + (prefix + long_text).substr(0, 31944));
}

TEST(Validator, TokenLengthLimit) {
    // One byte past the 33554432-byte limit the message states.
    const std::string token(33554433, 'a');
    // The quote shows the first 30 bytes, "...", and the last 31 of the bytes read up to the
    // failure.
    EXPECT_EQ(outcome(token, [] { inf.readToken(); }),
              "Length of token exceeds 33554432, token is '" + std::string(30, 'a') + "..." + std::string(31, 'a') +
                  "...' (stdin, line 1)");
    // A token of exactly 33554432 bytes is accepted.
    EXPECT_EQ(outcome(token.substr(1), [] { inf.readToken(); inf.readEof(); }), "");
    // The quoted tail ends with the byte past the limit.
    EXPECT_EQ(outcome(token.substr(1) + "b", [] { inf.readToken(); }),
              "Length of token exceeds 33554432, token is '" + std::string(30, 'a') + "..." + std::string(30, 'a') +
                  "b...' (stdin, line 1)");
}

// After a run the overview log lists each logged name or feature in sorted order, with the bounds
// it hit.
TEST(Validator, OverviewLog) {
    EXPECT_EQ(outcome("3\n1 10 5\n", n_and_array), "");
    // "a" held 1 and 10, so both bounds were hit; "n" = 3 in [1, 5] hit neither and still gets a
    // line.
    EXPECT_EQ(testlib_subset::overview_log(), "\"a\": min-value-hit max-value-hit\n\"n\":\n");
    EXPECT_EQ(outcome("2 9 3\n", [] {
                  // Features are listed sorted, so "alpha" comes before "zeta", and only "zeta"
                  // shows as hit.
                  addFeature("zeta");
                  addFeature("alpha");
                  feature("zeta");
                  // The tildes mark both bounds of "b" as hit even though 2 lies inside [1, 5]; as
                  // the expected log shows, "c2" and the unnamed read are not listed.
                  inf.readInt(1, 5, "~b~");
                  inf.readSpace();
                  inf.readInt(1, 9, "c2");
                  inf.readSpace();
                  inf.readInt(1, 9);
              }),
              "");
    EXPECT_EQ(testlib_subset::overview_log(), "\"b\": min-value-hit max-value-hit\nfeature \"alpha\":\nfeature \"zeta\": hit\n");
    // '~' marks a bound as hit only on names of two bytes or more, "~~" excepted.
    EXPECT_EQ(outcome("3 3 3 3\n", [] {
                  inf.readInt(1, 5, "~");
                  inf.readSpace();
                  inf.readInt(1, 5, "~~");
                  inf.readSpace();
                  inf.readInt(1, 5, "~x");
                  inf.readSpace();
                  inf.readInt(1, 5, "y~");
              }),
              "");
    EXPECT_EQ(testlib_subset::overview_log(), "\"x\": min-value-hit\n\"y\": max-value-hit\n\"~\":\n\"~~\":\n");
}

// A feature must be added before feature() names it, may be added once only, and may hold no
// control byte; hitting an added feature many times passes.
TEST(Validator, Features) {
    check({
        {"feature not added", "", [] { feature("nope"); }, "Feature nope didn't registered via addFeature(feature)."},
        {"feature added twice", "", [] { addFeature("x"); addFeature("x"); }, "Feature x registered twice."},
        {"control byte in a name", "", [] { addFeature("a\x01"); }, "Feature name 'a\x01' contains restricted characters."},
        {"control byte in a feature hit", "", [] { feature("a\tb"); }, "Feature name 'a\tb' contains restricted characters."},
        {"added and hit", "", [] { addFeature("x"); feature("x"); feature("x"); }, ""},
    });
}

}  // namespace
