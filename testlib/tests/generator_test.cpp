// The testlib subset's parts that the generator's command lines do not reach one by one:
// option syntax, exponent notation, failure messages, the exact remainder, printing.
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <sstream>

#include "in_process.h"

namespace {

// A failure message as a POSIX extended regular expression matching it literally.
std::string literally(const std::string& message) {
    // Each POSIX extended regular expression metacharacter gets a backslash, so the message
    // matches only as written. EXPECT_EXIT needs only a match somewhere in standard error.
    std::string pattern;
    for (char c : message) {
        if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr) pattern += '\\';
        pattern += c;
    }
    return "FAIL " + pattern;
}

std::map<std::string, std::string> parsed(std::vector<std::string> args) {
    // argv[0] is the program name, and parse_options is given only the arguments after it.
    std::vector<char*> argv{const_cast<char*>("gen")};
    // `args` is taken by value, so these writable buffers stay alive through the parse.
    for (std::string& a : args) argv.push_back(a.data());
    // The options map persists between calls, so it is cleared before each parse.
    testlib_subset::options().clear();
    testlib_subset::parse_options(static_cast<int>(argv.size()), argv.data());
    return testlib_subset::options();
}

int int_value(const std::string& text) {
    // Sets the map to one key directly, skipping the command-line syntax.
    testlib_subset::options() = {{"k", text}};
    return opt<int>("k");
}

TEST(Options, ArgumentSyntax) {
    using Map = std::map<std::string, std::string>;
    const struct {
        const char* name;
        std::vector<std::string> args;
        Map options;
    } cases[] = {
        {"joined by '=' and as the next argument", {"-a=1", "-b", "2", "--c=3", "--d", "4"},
         {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}},
        {"only the first '=' splits", {"-a=1=2"}, {{"a", "1=2"}}},
        {"a later option replaces an earlier one", {"-a=1", "-a=2"}, {{"a", "2"}}},
        {"digits glued to a one-letter key", {"-n10"}, {{"n", "10"}}},
        {"a next value wins over glued digits", {"-n10", "5"}, {{"n10", "5"}}},
        {"no value", {"-x", "-y"}, {{"x", "true"}, {"y", "true"}}},
        {"a negative number is a value", {"-x", "-5"}, {{"x", "-5"}}},
        {"one character is a value", {"-x", "-"}, {{"x", "-"}}},
        {"an empty argument is a value", {"-x", ""}, {{"x", ""}}},
        {"plain values alone are skipped", {"plain", "-5", "---x", "-", "x"}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parsed(c.args), c.options) << c.name;
}

TEST(Options, IntValues) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12", 12},         {"0000000000000000000042", 42}, {"-2147483648", INT_MIN},
        {"2147483647", INT_MAX}, {"1e3", 1000},             {"1.5e1", 15},
        {"+1e2", 100},      {"-1.5E2", -150},                {"1e+2", 100},
        {"5.e1", 50},       {".5e1", 5},                     {"1.0e0", 1},
        {"0e999999999", 0}, {"-0.00e-2147483648", 0},       {"-e1", 0},
        {"2147483647e0", INT_MAX}, {"21474836.47e2", INT_MAX}, {"1e9", 1000000000},
        {"-", 0},           {"-0", 0},                       {"1e-", 1},
        {"1e+-", 1},        {"4E-", 4},                      {"-e-", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(int_value(c.text), c.value) << c.text;
}

TEST(OptionsDeathTest, BadValuesFailWithTestlibsMessages) {
    const std::string long_digits(70, '7');
    // Every failure exits with status 3 and "FAIL " before the message.
    const struct {
        std::string text, message;
    } cases[] = {
        {"ten", "Opts: expected integer but 'n' found"},
        {"+7", "Opts: expected integer but '+7' found"},
        {"25e-1", "Opts: expected integer but '25e-1' found"},
        {"5e-2", "Opts: expected integer but '5e-2' found"},
        {"3e-2147483648", "Opts: expected integer but '3e-2147483648' found"},
        {"", "Opts: expected integer but '' found"},
        {"--", "Opts: expected integer but '--' found"},
        {"1 ", "Opts: expected integer but '1 ' found"},
        {"2147483648", "Opts: integer overflow: expected integer but '2147483648' found"},
        {"-2147483649", "Opts: integer overflow: expected integer but '-2147483649' found"},
        {"1e10", "Opts: integer overflow: expected integer but '1e10' found"},
        {"1e2147483647", "Opts: integer overflow: expected integer but '1e2147483647' found"},
        {long_digits, "Opts: integer overflow: expected integer but '" + std::string(30, '7') + "..." +
                          std::string(31, '7') + "' found"},
        {"1e1e1", "Opts: expected typical exponential notation but '1e1e1' found"},
        {"true", "Opts: expected typical exponential notation but 'true' found"},
        {"1e+", "Opts: expected typical exponential notation but '1e+' found"},
        {"1e123456789012345678901", "Opts: expected typical exponential notation but '1e123456789012345678901' found"},
        {"123456789012345678901e1", "Opts: expected typical exponential notation but '123456789012345678901e1' found"},
        {"1e5x", "Opts: expected integer but '5x' found"},
        {"1e99999999999", "Opts: integer overflow: expected integer but '99999999999' found"},
        {"1.2.3e1", "Opts: expected float number but '1.2.3' found"},
        {"e5", "Opts: expected float number but '' found"},
        {"-e-1", "Opts: expected integer but '-e-1' found"},
        {"+-e-1", "Opts: expected integer but '+-e-1' found"},
        {"-e-7", "Opts: expected integer but '-e-7' found"},
        {"1e--", "Opts: expected integer but '--' found"},
        {"1-1e1", "Opts: expected float number but '1-1' found"},
    };
    for (const auto& c : cases) {
        // A death test runs the call in a child process, so the exit does not end this test
        // binary.
        EXPECT_EXIT(int_value(c.text), ::testing::ExitedWithCode(3), literally(c.message)) << c.text;
    }
    // With no options at all, asking for a key fails as unknown.
    testlib_subset::options().clear();
    EXPECT_EXIT(opt<int>("mmhp"), ::testing::ExitedWithCode(3), literally("Opts: unknown key 'mmhp'"));
}

// A \x0B shows as '(' and a \x11 as ')' only when there is exactly one of each with the opening
// first. Otherwise both stay as raw bytes. Outer blanks are trimmed, inner ones kept.
TEST(Failure, MarkersShowAsParenthesesOnlyAsOnePairInOrder) {
    const struct {
        const char* name;
        std::string message, shown;
    } cases[] = {
        {"one pair", "a \x0B" "b, c\x11 d", "a (b, c) d"},
        {"one pair, nothing between", "\x0B\x11", "()"},
        {"closing before opening", "a\x11" "b\x0B", "a\x11" "b\x0B"},
        {"two openings", "\x0B" "a\x0B" "b\x11", "\x0B" "a\x0B" "b\x11"},
        {"two closings", "\x0B" "a\x11" "b\x11", "\x0B" "a\x11" "b\x11"},
        {"two pairs", "\x0B" "a\x11 \x0B" "b\x11", "\x0B" "a\x11 \x0B" "b\x11"},
        {"opening alone", "a\x0B", "a\x0B"},
        {"closing alone", "a\x11", "a\x11"},
        {"blanks trimmed, inner ones kept", "  a  b \x0B" "c\x11  ", "a  b (c)"},
        {"only blanks", "   ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testlib_test::report_of([&] { quit(_fail, c.message); }), "FAIL " + c.shown) << c.name;
    }
}

TEST(Failure, ReportIsColouredOnATerminalOnly) {
    const testlib_subset::Verdict fail = testlib_subset::verdict_of(_fail);
    // Off a terminal there are no escapes, and the message's own parentheses pass unchanged.
    EXPECT_EQ(testlib_subset::error_report(fail, "x(y)", false, false), "FAIL x(y)\n");
    EXPECT_EQ(testlib_subset::error_report(fail, "x(y)", false, true),
              "\033[1;31mFAIL \033[0m\033[0mx(y)\033[0m\n\033[0m");
}

TEST(RandomDeathTest, BadRangesFailWithTestlibsMessages) {
    random_t r;
    const std::string long_message = "random_t::next(long long n): n must be positive";
    // Empty ranges such as next(5, 4) and next(INT_MAX, INT_MIN) fail with the long long message.
    // Only next(0) on an int gives the int one.
    EXPECT_EXIT(r.next(0LL), ::testing::ExitedWithCode(3), literally(long_message));
    EXPECT_EXIT(r.next(5, 4), ::testing::ExitedWithCode(3), literally(long_message));
    EXPECT_EXIT(r.next(INT_MAX, INT_MIN), ::testing::ExitedWithCode(3), literally(long_message));
    EXPECT_EXIT(r.next(0), ::testing::ExitedWithCode(3), literally("random_t::next(int n): n must be positive"));
    EXPECT_EXIT(r.distinct(2, 5, 4), ::testing::ExitedWithCode(3), literally("random_t::distinct expected from <= to"));
    EXPECT_EXIT(r.distinct(-1, 1, 4), ::testing::ExitedWithCode(3), literally("random_t::distinct expected size >= 0"));
    EXPECT_EXIT(r.distinct(5, 1, 4), ::testing::ExitedWithCode(3),
                literally("random_t::distinct expected size <= to - from + 1"));
    EXPECT_EXIT(r.partition(-1, 5, 1), ::testing::ExitedWithCode(3), literally("random_t::partition: size < 0"));
    EXPECT_EXIT(r.partition(0, 5, 1), ::testing::ExitedWithCode(3), literally("random_t::partition: size == 0 && sum != 0"));
    EXPECT_EXIT(r.partition(3, 2, 1), ::testing::ExitedWithCode(3), literally("random_t::partition: min_part * size > sum"));
    // min_part * size is 2 * INT_MAX, beyond the int range; the expected failure shows the
    // comparison does not wrap.
    EXPECT_EXIT(r.partition(INT_MAX, INT_MAX, 2), ::testing::ExitedWithCode(3),
                literally("random_t::partition: min_part * size > sum"));
    char program[] = "gen";
    char* argv[] = {program};
    // A version of 2 is refused.
    EXPECT_EXIT(registerGen(1, argv, 2), ::testing::ExitedWithCode(3),
                literally("Random generator version is expected to be 0 or 1."));
}

TEST(Random, EmptyAndFullDrawsTakeNothingOrEverything) {
    random_t r;
    // Size 0 returns empty even with from above to.
    EXPECT_TRUE(r.distinct(0, 5, 1).empty()) << "size 0 returns before checking the range";
    EXPECT_TRUE(r.partition(0, 0, 1).empty());
    // Ten values drawn from -3..6 must be all ten, so sorted they equal -3, -2, ..., 6.
    std::vector<int> all = r.distinct(10, -3, 6);
    std::sort(all.begin(), all.end());
    std::vector<int> expected(10);
    std::iota(expected.begin(), expected.end(), -3);
    EXPECT_EQ(all, expected);
    const std::vector<int> parts = r.partition(7, 30, 1);
    EXPECT_EQ(parts.size(), 7u);
    EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), 0), 30);
    EXPECT_GE(*std::min_element(parts.begin(), parts.end()), 1);
    // A one-value range returns that value at both ends of int.
    EXPECT_EQ(r.next(INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(r.next(INT_MIN, INT_MIN), INT_MIN);
}

TEST(Divisor, RemainderIsExact) {
    std::mt19937_64 engine(42);
    // top is 2^63 - 1, and limit is the largest multiple of n not above it: for n = 2, top - 1.
    const uint64_t top = uint64_t{INT64_MAX};
    const uint64_t divisors[] = {1, 2, 3, 7, 10, 1000, 1000000, 2147483647, 2147483648, 4294967295, 4294967296,
                                 4294967297, 1000000007, top / 3, top - 1, top};
    for (uint64_t n : divisors) {
        const testlib_subset::Divisor d(n);
        EXPECT_EQ(d.limit, top / n * n) << n;
        // 0, the values around n and around limit, and top are checked before the random values.
        std::vector<uint64_t> xs = {0, 1, n - 1, n, top, top - 1, top / n * n, top / n * n - 1};
        // Shifting by one keeps each draw within 0..top.
        for (int i = 0; i < 2000; ++i) xs.push_back(engine() >> 1);
        for (uint64_t x : xs) ASSERT_EQ(d.remainder(x), x % n) << x << " mod " << n;
    }
}

std::string printed(const auto& value) {
    std::ostringstream out;
    // Sends std::cout into the string stream for the one call, then restores the old buffer.
    std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
    println(value);
    std::cout.rdbuf(saved);
    return out.str();
}

TEST(Println, BlanksBetweenValuesAndOneLineEnd) {
    EXPECT_EQ(printed(std::vector<int>{1, -2, 3}), "1 -2 3\n");
    // An empty vector prints only the line end.
    EXPECT_EQ(printed(std::vector<int>{}), "\n");
    EXPECT_EQ(printed(std::vector<int>{INT_MIN}), "-2147483648\n");
    EXPECT_EQ(printed(INT_MIN), "-2147483648\n");
    EXPECT_EQ(printed(0), "0\n");
}

std::string printed_values(const auto&... values) {
    std::ostringstream out;
    std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
    println(values...);
    std::cout.rdbuf(saved);
    return out.str();
}

TEST(Println, SeveralValuesAndTexts) {
    // Mixed integer types, each separated by one blank.
    EXPECT_EQ(printed_values(1, -2LL, 3U), "1 -2 3\n");
    EXPECT_EQ(printed_values(INT64_MIN, UINT64_MAX), "-9223372036854775808 18446744073709551615\n");
    EXPECT_EQ(printed_values("n =", std::string("5"), 5), "n = 5 5\n");
    EXPECT_EQ(printed_values(std::string()), "\n");
    // An empty string element still gets its blanks, so two blanks stand between "ab" and "c".
    EXPECT_EQ(printed(std::vector<std::string>{"ab", "", "c"}), "ab  c\n");
}

}  // namespace
