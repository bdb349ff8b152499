// The checker side of the testlib subset, call by call: the non-strict reads of `ouf`,
// `ans` and `inf` with their messages, who pays for a failed read (the output: wrong
// answer or wrong output format; the answer and the input: FAIL with the file's name),
// files that are missing, too large or directories, points, and the helpers of
// token-comparing checkers. Each case runs in-process and compares what standard error
// would get.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "in_process.h"

namespace {

using testlib_test::report_of;

// Built with an explicit length, because a string literal holding "\0" would end at that byte and
// "1" + nul + "2" could not carry the NUL into the output.
const std::string nul(1, '\0');

// Binds `text` as the output ("out"), a fixed answer "ans" holding "5", and runs `read`.
std::string on_output(const std::string& text, const std::function<void()>& read) {
    // Each call starts a new checker run before binding, so one case's streams and reads do not
    // carry into the next.
    testlib_test::fresh_run(testlib_subset::Mode::checker);
    // The output's name "out" never shows in an output report, while failures on ans and inf add
    // their name in parentheses (see WhoPaysForAFailedRead).
    ouf.bindText(text, _output, "out");
    ans.bindText("5\n", _answer, "ans");
    // Gives "" when `read` ends without a verdict, which is what a passing Case expects.
    return report_of(read);
}

// One table row: `output` is bound as the contestant's output and `read` runs against it.
struct Case {
    const char* name;
    std::string output;
    std::function<void()> read;
    std::string report;  // "" for a pass
};

void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // PrintToString shows control bytes such as the NUL escaped, so a failing row names its
        // exact input.
        EXPECT_EQ(on_output(c.output, c.read), c.report) << c.name << ", output " << testing::PrintToString(c.output);
    }
}

TEST(CheckerReads, TokensAndIntegers) {
    // The inner lambda copies `expected`, so it still holds the value after the outer call has
    // returned.
    const auto int_is = [](int expected) { return [expected] { EXPECT_EQ(ouf.readInt(), expected); }; };
    // The report for a token that does not parse as `kind`; the range rows below use "wrong
    // answer" instead, since the token parsed.
    const auto bad = [](const std::string& token, const char* kind) {
        return "wrong output format Expected " + std::string(kind) + ", but \"" + token + "\" found";
    };
    // Not const: the loop below appends one row per malformed integer.
    std::vector<Case> cases = {
        {"blanks skipped", " \t\r\n 7 \n", int_is(7), ""},
        {"only blanks left", " \n\t", [] { ouf.readInt(); }, "wrong output format Unexpected end of file - int32 expected"},
        {"long: its own end text", "", [] { ouf.readLong(); },
         "wrong output format Unexpected end of file - int64 expected"},
        {"unsigned: the long's end text", " ", [] { ouf.readUnsignedLong(); },
         "wrong output format Unexpected end of file - int64 expected"},
        {"token at the end", "  ", [] { ouf.readToken(); }, "wrong output format Unexpected end of file - token expected"},
        {"token skips blanks", "\n\n ab\tc", [] { EXPECT_EQ(ouf.readToken(), "ab"); EXPECT_EQ(ouf.readWord(), "c"); }, ""},
        {"above int32", "3000000000", [] { ouf.readInt(); }, bad("3000000000", "int32")},
        {"NUL byte", "1" + nul + "2", [] { ouf.readInt(); },
         "wrong output format Expected integer, but \"1~2\" found (it contains \\0)"},
        {"unsigned", "-1", [] { ouf.readUnsignedLong(); }, bad("-1", "unsigned integer")},
        {"unsigned maximum", "18446744073709551615", [] { EXPECT_EQ(ouf.readUnsignedLong(), 18446744073709551615ULL); }, ""},
        {"byte 0xFF is a token byte", "a\xff" "b \xff", [] {
             // readChar gives '\xff' at the end of the stream (see LinesCharactersAndEnds), yet a
             // real 0xFF byte in the text is an ordinary token byte.
             EXPECT_EQ(ouf.readToken(), "a\xff" "b");
             EXPECT_EQ(ouf.readToken(), "\xff");
         }, ""},
        {"range", "11", [] { ouf.readInt(1, 10, "x"); },
         "wrong answer Integer parameter [name=x] equals to 11, violates the range [1, 10]"},
        {"range, human-readable bounds", "-1000000001", [] { ouf.readLong(-1000000000LL, 1000000000000000000LL); },
         "wrong answer Integer -1000000001 violates the range [-10^9, 10^18]"},
        {"any blanks between many", "1\n2\t 3", [] { EXPECT_EQ(ouf.readInts(3, 1, 3, "a"), std::vector<int>({1, 2, 3})); }, ""},
        {"element out of range", "1 2 4", [] { ouf.readInts(3, 1, 3, "a"); },
         "wrong answer Integer element a[3] equals to 4, violates the range [1, 3]"},
    };
    // A leading plus, a leading zero, a negative zero, an exponent, a point and a lone sign are
    // each refused. The kind is "integer" here but "int32" for an in-form value too large. Each
    // token is both the row's name and its output.
    for (const char* token : {"+5", "05", "-0", "1e1", "5.0", "-"}) cases.push_back({token, token, [] { ouf.readInt(); }, bad(token, "integer")});
    check(cases);
}

TEST(CheckerReads, Doubles) {
    // Exact equality is meant, since 1.5, 1000, 0.5 and 2 are all exact doubles.
    const auto double_is = [](double expected) { return [expected] { EXPECT_EQ(ouf.readDouble(), expected); }; };
    std::vector<Case> cases = {
        {"decimal", "1.5", double_is(1.5), ""},
        {"exponent", "1e3", double_is(1000), ""},
        {"no digit before the point", ".5", double_is(0.5), ""},
        {"plus sign", "+2", double_is(2), ""},
        {"at the end", " ", [] { ouf.readReal(); }, "wrong output format Unexpected end of file - double expected"},
        {"range", "1.5", [] { ouf.readDouble(2, 3, "x"); },
         "wrong answer Double parameter [name=x] equals to 1.5, violates the range [2, 3]"},
        {"range, default formatting", "1234567", [] { ouf.readDouble(0, 1000); },
         "wrong answer Double 1.23457e+06 violates the range [0, 1000]"},
        {"range, large bound", "-3", [] { ouf.readDouble(0, 1e9); },
         "wrong answer Double -3 violates the range [0, 1e+09]"},
        {"element", "1 7.25", [] { ouf.readDoubles(2, 0, 5, "d", 0); },
         "wrong answer Double element d[1] equals to 7.25, violates the range [0, 5]"},
    };
    // strtod would take "nan", "inf" and "0x10", but each of these tokens is refused.
    for (const char* token : {"nan", "inf", "0x10", "1,5", "1.2.3", "-", "1-2", "--5"}) {
        // std::string(token) is needed, since a literal plus a const char* would not concatenate.
        cases.push_back({token, token, [] { ouf.readDouble(); },
                         "wrong output format Expected double, but \"" + std::string(token) + "\" found"});
    }
    check(cases);
}

// The arguments are the range, then the least and most digits after the point. " 2.50" has two
// digits and passes with 2..2, while "2." is refused even with 0 digits allowed.
TEST(CheckerReads, StrictDoubles) {
    check({
        {"blanks skipped", " \n 2.50 ", [] { EXPECT_EQ(ouf.readStrictDouble(0, 5, 2, 2, "x"), 2.5); }, ""},
        {"at the end", " \n", [] { ouf.readStrictReal(0, 5, 0, 2); },
         "wrong output format Unexpected end of file - double expected"},
        {"form", "2.", [] { ouf.readStrictDouble(0, 5, 0, 2); }, "wrong output format Expected strict double, but \"2.\" found"},
        {"range", "7.0", [] { ouf.readStrictDouble(0, 5, 0, 2, "x"); },
         "wrong answer Strict double parameter [name=x] equals to 7, violates the range [0, 5]"},
        {"any blanks between many", "1.0\n2.0", [] { ouf.readStrictDoubles(2, 0, 5, 1, 1); }, ""},
    });
}

// testlib's comparison of reals: absolute or relative to the expected value, infinities
// only equal to themselves; and the error rcmp prints, zeros and NaNs with testlib's signs.
TEST(CheckerReals, CompareAndDelta) {
    // This local hides the testlib stream `inf` for the rest of this test.
    const double inf = std::numeric_limits<double>::infinity();
    // Pairs accepted only within `bound`, absolute or relative to `expected`. For 1e9 the relative
    // bound is 1e-6 * 1e9 = 1000, so 999 off passes and 1001 fails. Swapping 1000000000 and
    // 1000001000.0005 changes the answer because the bound scales with the expected value. The two
    // rows at 0 show a slack just above the bound: 5e-16 past 1e-6 passes and 2e-15 past it fails.
    const struct {
        double expected, found, bound;
        bool accepted;
    } compared[] = {
        {1, 1.000001, 1e-6, true},          {1, 1.0000011, 1e-6, false},
        {0, 0.0000010000000005, 1e-6, true}, {0, 0.000001000000002, 1e-6, false},
        {1e9, 1000000999, 1e-6, true},       {1e9, 1000001001, 1e-6, false},
        {-1e9, -1000000999, 1e-6, true},     {1000000000, 1000001000.0005, 1e-6, false},
        {1000001000.0005, 1000000000, 1e-6, true}, {inf, inf, 1e-6, true},
        {inf, -inf, 1e-6, false},            {-inf, -inf, 1e-6, true},
        {inf, 5, 1e-6, false},               {5, inf, 1e-6, false},
        {1, 1.5, 1, true},                   {std::nan(""), 1, 1e-6, false},
    };
    for (const auto& c : compared) {
        EXPECT_EQ(doubleCompare(c.expected, c.found, c.bound), c.accepted) << c.expected << " against " << c.found;
    }
    // The printed error is the smaller of the absolute and relative differences. For 1e-7 against
    // 1.5e-6 the absolute 1.4e-6 beats the relative 14. For 1e9 against 1000000999 the relative
    // 9.99e-7 rounds to 0.0000010. Equal zeros print as "-0.0000000".
    const struct {
        double expected, found;
        const char* error;  // as rcmp6 prints it
    } deltas[] = {
        {0, 0, "-0.0000000"},    {2.5, 2.5, "0.0000000"},     {0, -0.000001, "0.0000010"},
        {1e-7, 1.5e-6, "0.0000014"}, {1e9, 1000000999, "0.0000010"}, {inf, inf, "-nan"},
        {-inf, -inf, "-nan"},    {inf, 5, "nan"},              {inf, -inf, "nan"},
        {5, inf, "inf"},
    };
    for (const auto& d : deltas) {
        // "%.7f" is the form rcmp6 prints, so the strings include the C library's signed "nan" and
        // "-nan".
        EXPECT_EQ(testlib_subset::formatted("%.7f", doubleDelta(d.expected, d.found)), d.error)
            << d.expected << " against " << d.found;
    }
}

TEST(CheckerReads, LinesCharactersAndEnds) {
    check({
        {"lines end at LF or CR LF, then \"\" again and again", "a b\r\nc\n", [] {
             // The CR LF ends the first line, and neither byte stays in the text.
             EXPECT_EQ(ouf.readLine(), "a b");
             EXPECT_EQ(ouf.readString(), "c");
             // Past the last line end, readLine gives "" each time. A stream with no bytes at all
             // fails instead with "Expected line" (see CheckerFiles).
             EXPECT_EQ(ouf.readLine(), "");
             EXPECT_EQ(ouf.readLine(), "");
         }, ""},
        {"last line without a line end", "x", [] { EXPECT_EQ(ouf.readLine(), "x"); EXPECT_TRUE(ouf.eof()); }, ""},
        {"a lone CR is dropped", "a\rb\n", [] { EXPECT_EQ(ouf.readLine(), "ab"); }, ""},
        {"the byte after a lone CR is taken", "a\r\r\n", [] { EXPECT_EQ(ouf.readLine(), "a\r"); }, ""},
        {"line pattern", "ab1\n", [] { ouf.readLine("[a-z]+", "s"); },
         "wrong answer Line [name=s] equals to \"ab1\", doesn't correspond to pattern \"[a-z]+\""},
        {"token pattern", " ab1", [] { ouf.readToken("[a-z]+", "w"); },
         "wrong answer Token parameter [name=w] equals to \"ab1\", doesn't correspond to pattern \"[a-z]+\""},
        {"readEoln: LF, CR LF, the end", "\n\r\n", [] { ouf.readEoln(); ouf.readEoln(); ouf.readEoln(); ouf.readEof(); }, ""},
        {"readEoln on a space", " \n", [] { ouf.readEoln(); }, "wrong output format Expected EOLN"},
        {"readEof is exact", "\n", [] { ouf.readEof(); }, "wrong output format Expected EOF"},
        {"readSpace on LF", "\n", [] { ouf.readSpace(); }, "wrong output format Unexpected character #10, but ' ' expected"},
        {"readChar(c) at the end", "", [] { ouf.readChar('x'); },
         "wrong output format Unexpected character '\xff', but 'x' expected"},
        {"readChar at the end", "", [] { EXPECT_EQ(ouf.readChar(), '\xff'); }, ""},
        {"eof skips nothing", " ", [] {
             // eof does not skip blanks, so a lone space is not the end. seekEof skips it, after
             // which eof holds.
             EXPECT_FALSE(ouf.eof());
             EXPECT_TRUE(ouf.seekEof());
             EXPECT_TRUE(ouf.eof());
         }, ""},
        {"eoln: LF, CR LF, the end; else nothing consumed", "x\r\n\n", [] {
             // On 'x' eoln is false and consumes nothing, so readChar still sees the 'x'.
             EXPECT_FALSE(ouf.eoln());
             EXPECT_EQ(ouf.readChar(), 'x');
             // Here eoln consumes the CR LF. The next call takes the LF, and the last one is true
             // at the end of the stream.
             EXPECT_TRUE(ouf.eoln());
             EXPECT_TRUE(ouf.eoln());
             EXPECT_TRUE(ouf.eoln());
         }, ""},
        {"seekEoln skips spaces and tabs only", " \t\r\n \n \n\tx", [] {
             // Skips " \t" and takes the CR LF. The next two calls each take " \n". The fourth
             // meets 'x' after the tab and is false.
             EXPECT_TRUE(ouf.seekEoln());
             EXPECT_TRUE(ouf.seekEoln());
             EXPECT_TRUE(ouf.seekEoln());
             EXPECT_FALSE(ouf.seekEoln());
             EXPECT_EQ(ouf.readChar(), 'x') << "the spaces and tabs stay skipped";
         }, ""},
    });
}

// The same failure raised by each of the three streams.
TEST(CheckerReads, WhoPaysForAFailedRead) {
    // Each failure is raised once on each of the three streams.
    const struct {
        const char* name;
        std::function<void(InStream&)> read;
        std::string output_report;  // on ouf; on ans and inf the same message is FAIL with the name
        std::string message;
    } cases[] = {
        {"end of file", [](InStream& s) { s.readInt(); }, "wrong output format ", "Unexpected end of file - int32 expected"},
        {"bad number", [](InStream& s) { s.readToken(); s.readInt(); }, "wrong output format ", "Expected integer, but \"x\" found"},
        {"line end", [](InStream& s) { s.readToken(); s.readToken(); s.readEoln(); }, "wrong output format ", "Expected EOLN"},
        {"end of input", [](InStream& s) { s.readEof(); }, "wrong output format ", "Expected EOF"},
        {"range", [](InStream& s) { s.readInt(1, 2); }, "wrong answer ", "Integer 5 violates the range [1, 2]"},
        {"pattern", [](InStream& s) { s.readToken("[a-z]"); }, "wrong answer ", "Token \"5\" doesn't correspond to pattern \"[a-z]\""},
        {"condition", [](InStream& s) { s.ensuref(false, "bad %d", 7); }, "wrong answer ", "bad 7"},
        {"quitf", [](InStream& s) { s.quitf(_pe, "odd"); }, "wrong output format ", "odd"},
    };
    // "5" serves the range and pattern rows, "x" is the bad integer read after it, and after
    // reading "5" and "x" the next byte is a space, not a line end. readEof fails at once on the
    // first byte.
    const std::string text = "5 x y\n";
    for (const auto& c : cases) {
        // A format failure, a content failure or an explicit quit with _pe are all FAIL when the
        // file at fault is the answer or the input.
        const std::string on_ans_and_inf = "FAIL " + c.message;
        for (const TMode mode : {_output, _answer, _input}) {
            testlib_test::fresh_run(testlib_subset::Mode::checker);
            InStream& stream = mode == _output ? ouf : mode == _answer ? ans : inf;
            // A relative and an absolute name, to show a name printed exactly as it was bound.
            const std::string name = mode == _output ? "out" : mode == _answer ? "sub/ans" : "/abs/in";
            stream.bindText(c.name == std::string("end of file") ? "" : text, mode, name);
            // Only ans and inf append their name, and only to the FAIL form.
            const std::string expected = mode == _output ? c.output_report + c.message : on_ans_and_inf + " (" + name + ")";
            EXPECT_EQ(report_of([&] { c.read(stream); }), expected) << c.name << " on " << name;
        }
    }
}

// A file of `size` bytes, all zero (sparse), removed at the end of the test.
struct SizedFile {
    // Made by mkstemp from the template in the constructor.
    std::string path;
    explicit SizedFile(long long size) {
        char name[] = "/tmp/testlib_checker_XXXXXX";
        const int fd = mkstemp(name);
        path = name;
        // ftruncate sets the size without writing any bytes, so a 128 MiB file costs no writes.
        EXPECT_EQ(ftruncate(fd, size), 0);
        close(fd);
    }
    ~SizedFile() { std::remove(path.c_str()); }
};

TEST(CheckerFiles, SizeLimitDirectoriesAndMissing) {
    // 134217728 = 2^27 bytes is the largest size accepted; one byte more is refused.
    const SizedFile at_limit(134217728), above(134217729);
    testlib_test::fresh_run(testlib_subset::Mode::checker);
    // A file of exactly the limit binds without a report.
    EXPECT_EQ(report_of([&] { ouf.bindFile(at_limit.path, _output); }), "");
    // The output's refusal has no file name, while the answer's below ends with its path.
    EXPECT_EQ(report_of([&] { ouf.bindFile(above.path, _output); }),
              "wrong output format File size exceeds 134217728 bytes, size is 134217729");
    EXPECT_EQ(report_of([&] { ans.bindFile(above.path, _answer); }),
              "FAIL File size exceeds 134217728 bytes, size is 134217729 (" + above.path + ")");
    EXPECT_EQ(report_of([] { ouf.bindFile("/nonexistent/out", _output); }),
              "wrong output format Output file not found: \"/nonexistent/out\"");
    EXPECT_EQ(report_of([] { ans.bindFile("/nonexistent/ans", _answer); }),
              "FAIL Answer file not found: \"/nonexistent/ans\"");
    // A directory counts as size -1, refused at once, before any read.
    EXPECT_EQ(report_of([] { ouf.bindFile(".", _output); }),
              "wrong output format File size exceeds 134217728 bytes, size is -1");
    // A directory is refused as size -1, whichever of the three streams binds it.
    EXPECT_EQ(report_of([] { ans.bindFile("/tmp", _answer); }), "FAIL File size exceeds 134217728 bytes, size is -1 (/tmp)");
    EXPECT_EQ(report_of([] { inf.bindFile("/", _input); }), "FAIL File size exceeds 134217728 bytes, size is -1 (/)");
    // A missing input reads as empty.
    EXPECT_EQ(report_of([] {
                  // A missing input gives no report: it binds as an empty stream, so eof, seekEof
                  // and eoln all hold.
                  inf.bindFile("/nonexistent/in", _input);
                  EXPECT_TRUE(inf.eof());
                  EXPECT_TRUE(inf.seekEof());
                  EXPECT_TRUE(inf.eoln());
              }),
              "");
    // Reading from that empty input is FAIL with the name as bound.
    EXPECT_EQ(report_of([] { inf.readInt(); }), "FAIL Unexpected end of file - int32 expected (/nonexistent/in)");
    EXPECT_EQ(report_of([] { inf.readLine(); }), "FAIL Expected line (/nonexistent/in)");
    EXPECT_EQ(report_of([] { inf.readToken(); }), "FAIL Unexpected end of file - token expected (/nonexistent/in)");
}

TEST(CheckerEnding, PointsAndVerdicts) {
    const struct {
        const char* name;
        std::function<void()> quit_with;
        std::string report;
        int exit_code;
    } cases[] = {
        {"points, one digit kept", [] { quitp(2.0); }, "points 2.0", 7},
        {"points, zeros cut", [] { quitp(0.1, "close"); }, "points 0.1 close", 7},
        {"points as an int", [] { quitp(42); }, "points 42", 7},
        {"points with a format", [] { quitp(3, "%d of %d", 3, 4); }, "points 3 3 of 4", 7},
        {"points info", [] { quitpi("a/b"); }, "points points_info=a/b", 7},
        {"points info with a space", [] { quitpi("a b"); }, "FAIL Parameter 'points_info' can't contain spaces", 3},
        {"percent signs stay", [] { quit(_wa, "100% sure %d"); }, "wrong answer 100% sure %d", 1},
        {"empty message", [] { quitf(_ok, " "); }, "ok ", 0},
        {"line feeds inside", [] { quitf(_wa, "a\nb"); }, "wrong answer a\nb", 1},
        {"quitif", [] { quitif(false, _wa, "no"); quitif(true, _pe, "yes %d", 1); }, "wrong output format yes 1", 2},
        {"global condition", [] { ensuref(false, "x = %d", 1); }, "FAIL x = 1", 3},
        {"ensure", [] { ensure(1 > 2); }, "FAIL Condition failed: \"1 > 2\"", 3},
        {"partially correct", [] { quitf(_pc(7), "half"); }, "partially correct (7) half", 7},
        {"unknown code", [] { quitf(TResult(6), "x"); }, "FAIL What is the code ???", 3},
    };
    for (const auto& c : cases) {
        // Each row gets a fresh run with an empty output bound.
        testlib_test::fresh_run(testlib_subset::Mode::checker);
        ouf.bindText("", _output, "out");
        const testlib_test::Ending ending = testlib_test::ending_of(c.quit_with);
        // The verdict's prefix followed by the message has to equal the whole report.
        EXPECT_EQ(ending.failure.verdict + ending.failure.message, c.report) << c.name;
        EXPECT_EQ(ending.failure.exit_code, c.exit_code) << c.name;
    }
}

TEST(CheckerHelpers, EndingsTextsAndExpectedButFound) {
    // 11, 12, 13 and 111 take "th" despite their last digit, while 21, 101 and 1001 follow the
    // last digit; 0 and negatives take "th".
    const std::pair<int, const char*> ordinals[] = {{1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {11, "th"},
                                                    {12, "th"}, {13, "th"}, {21, "st"}, {22, "nd"}, {101, "st"},
                                                    {111, "th"}, {1001, "st"}, {0, "th"}, {-1, "th"}};
    for (const auto& [x, ending] : ordinals) EXPECT_EQ(englishEnding(x), ending) << x;
    // compress shows a NUL as '~'.
    EXPECT_EQ(compress("a" + nul + "b"), "a~b");
    // 65 bytes compress to the first 30, "..." and the last 31.
    EXPECT_EQ(compress(std::string(65, 'x')), std::string(30, 'x') + "..." + std::string(31, 'x'));
    // Only ASCII letters change case; the bytes 0xE9 and 0xC9 stay as they are.
    EXPECT_EQ(upperCase("aZ\xe9-q"), "AZ\xe9-Q");
    EXPECT_EQ(lowerCase("aZ\xc9-Q"), "az\xc9-q");
    EXPECT_EQ(vtos(-42), "-42");
    EXPECT_EQ(vtos(1234567890123LL), "1234567890123");
    EXPECT_EQ(format("%d-%s", 3, "x"), "3-x");

    // Long enough to appear compressed in the found part of the report.
    const std::string long_text(70, 'y');
    const struct {
        const char* name;
        std::function<void()> quit_with;
        std::string report;
    } cases[] = {
        {"integers", [] { expectedButFound(_wa, 5, 7); }, "wrong answer expected '5', but found '7'"},
        {"strings", [&] { expectedButFound(_wa, std::string("ab"), long_text); },
         "wrong answer expected 'ab', but found '" + compress(long_text) + "'"},
        {"C strings", [] { expectedButFound(_pe, "YES", "NO"); }, "wrong output format expected 'YES', but found 'NO'"},
        {"doubles", [] { expectedButFound(_wa, 1.5, 2.25); }, "wrong answer expected '1.5', but found '2.25'"},
        {"with a prefix", [] { expectedButFound(_wa, 1, 2, "%d%s number", 3, englishEnding(3).c_str()); },
         "wrong answer 3rd number: expected '1', but found '2'"},
    };
    for (const auto& c : cases) {
        testlib_test::fresh_run(testlib_subset::Mode::checker);
        ouf.bindText("", _output, "out");
        EXPECT_EQ(report_of(c.quit_with), c.report) << c.name;
    }
}

}  // namespace
