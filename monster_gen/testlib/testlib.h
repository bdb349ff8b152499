// testlib.h: a compatible subset of testlib 0.9.41, the single-header library for contest
// test generators, validators and checkers.
//
// It holds exactly what this project's generators and validators use, with testlib 0.9.41's
// behaviour:
//   registerGen(argc, argv, 1)       generator mode, random generator version 1, seeding of
//                                    `rnd` from the command line, option parsing;
//   opt<int>(key)                    a named option as an int (exponent notation included);
//   rnd.next(n), rnd.next(from, to), rnd.perm, rnd.distinct, rnd.partition;
//   println(x), println(vector)      values separated by blanks, a line end, a flush;
//   registerValidation, inf, ensuref  the validator side, in testlib_validator.h;
// and testlib's failure report: "FAIL message" on standard error (coloured on a terminal,
// position markers shown as parentheses), exit status 3. For the same command line a
// generator prints the same bytes as with the real header, so a folder with the real
// testlib.h can replace this one unchanged (CMake cache variable TESTLIB_INCLUDE_DIR).
//
// Where it differs, by design:
//   - all arithmetic is free of signed overflow, even where option values near the int
//     limits make testlib's own overflow; results and messages are the same;
//   - exponents beyond 100 in option values are not expanded digit by digit: the value is
//     then 0 or out of the int range (or not an integer), as the long expansion would find;
//   - only random generator version 1 exists; registerGen with version 0 fails;
//   - exhausted memory fails the run with "FAIL out of memory" (status 3), and partition
//     draws before it allocates, so where distinct fails (tests = sum_n = INT_MAX) no
//     memory is taken, while testlib first fills 2^31 ints.
#ifndef TESTLIB_SUBSET_H
#define TESTLIB_SUBSET_H

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <new>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace testlib_subset {

// A failed check as an exception, for code that runs the subset in-process many times (the
// fuzzing harness sets throw_on_fail); programs never see it.
struct failure {
    std::string message;
};
inline bool throw_on_fail = false;
// Set once a failure or the validator's end-of-run check is ending the process: a failure
// raised from an exit handler ends it at once instead of calling exit again.
inline bool run_ending = false;

// A failure message as testlib prints it: trimmed of blanks at both ends; when it holds
// exactly one 0x0B and, after it, exactly one 0x11 (the markers that enclose position items),
// those two show as "(" and ")", otherwise every byte stays as it is.
inline std::string shown_message(const std::string& message) {
    const size_t first = message.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::string text = message.substr(first, message.find_last_not_of(' ') - first + 1);
    const size_t open = text.find('\x0B');
    const size_t close = text.find('\x11');
    if (open < close && close != std::string::npos && text.find('\x0B', open + 1) == std::string::npos &&
        text.find('\x11', close + 1) == std::string::npos) {
        text[open] = '(';
        text[close] = ')';
    }
    return text;
}

// The whole report on standard error: "FAIL ", the message, a line end; on a terminal with
// testlib's colour escapes around them.
inline std::string failure_report(const std::string& message, bool terminal) {
    if (!terminal) return "FAIL " + shown_message(message) + "\n";
    return "\033[1;31mFAIL \033[0m\033[0m" + shown_message(message) + "\033[0m\n\033[0m";
}

// Ends the run as testlib does on a failed check: the report, exit status 3. Every failure
// of the subset, generator and validator side alike, ends here with its full message.
[[noreturn]] inline void fail(const std::string& message) {
    if (throw_on_fail) throw failure{shown_message(message)};
    const bool in_exit_handler = run_ending;
    run_ending = true;
    std::cout.flush();
    const std::string report = failure_report(message, isatty(2) != 0);
    std::cerr.write(report.data(), static_cast<std::streamsize>(report.size()));
    std::cerr.flush();
    if (in_exit_handler) std::_Exit(3);
    std::exit(3);
}

// A value as messages show it: whole up to 64 characters, else its first 30 and last 31.
inline std::string shown(std::string text) {
    std::replace(text.begin(), text.end(), '\0', '~');
    if (text.size() <= 64) return text;
    return text.substr(0, 30) + "..." + text.substr(text.size() - 31);
}

[[noreturn]] inline void fail_not_integer(const std::string& text) {
    fail("Opts: expected integer but '" + shown(text) + "' found");
}

[[noreturn]] inline void fail_exponent(const std::string& text) {
    fail("Opts: expected typical exponential notation but '" + shown(text) + "' found");
}

// An int in plain decimal: optional '-', then digits only ("-" alone is 0, as in testlib).
// Messages quote `quoted`.
inline int parse_int(const std::string& text, const std::string& quoted) {
    if (text.empty()) fail_not_integer(quoted);
    const size_t sign = text[0] == '-' ? 1 : 0;
    for (size_t i = sign; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') fail_not_integer(quoted);
    }
    const size_t first = std::min(text.find_first_not_of('0', sign), text.size());
    const std::string digits = text.substr(first);
    int64_t magnitude = 0;
    for (char c : digits.substr(0, 11)) magnitude = magnitude * 10 + (c - '0');
    const int64_t value = sign ? -magnitude : magnitude;
    if (digits.size() > 10 || value < INT_MIN || value > INT_MAX) {
        fail("Opts: integer overflow: expected integer but '" + shown(quoted) + "' found");
    }
    return static_cast<int>(value);
}

// Exponent notation: "1e3" is "1000", "1.5e1" is "15", "25e-1" is "2.5".
inline std::string expand_exponent(const std::string& text) {
    const size_t at = text.find_first_of("eE");
    if (at == std::string::npos) return text;
    if (text.find_first_of("eE", at + 1) != std::string::npos) fail_exponent(text);
    std::string exponent_text = text.substr(at + 1);
    if (!exponent_text.empty() && exponent_text[0] == '+') exponent_text.erase(0, 1);
    if (exponent_text.empty() || exponent_text.size() > 20) fail_exponent(text);
    const int exponent = parse_int(exponent_text, exponent_text);

    std::string m = text.substr(0, at);
    if (m.size() > 20) fail_exponent(text);
    if (!m.empty() && m[0] == '+') m.erase(0, 1);
    const bool negative = !m.empty() && m[0] == '-';
    const std::string unsigned_part = m.substr(negative ? 1 : 0);
    if (m.empty() || std::count(unsigned_part.begin(), unsigned_part.end(), '.') > 1 ||
        unsigned_part.find_first_not_of("0123456789.") != std::string::npos) {
        fail("Opts: expected float number but '" + shown(m) + "' found");
    }
    std::string s = unsigned_part;
    // Moving the point left in a mantissa without digits leaves testlib no number at all.
    if (s.empty() && exponent < 0) fail_not_integer(text);

    // Moving the point one place per step; beyond 100 steps (the mantissa has at most 20
    // characters) the outcome no longer changes: 0, or too many digits, or a fraction.
    const int steps = std::clamp(exponent, -100, 100);
    for (int i = 0; i < steps; ++i) {
        const size_t dot = s.find('.');
        if (dot == std::string::npos) {
            s += '0';
        } else if (dot + 1 == s.size()) {
            s[dot] = '0';
        } else {
            std::swap(s[dot], s[dot + 1]);
        }
    }
    for (int i = 0; i > steps; --i) {
        const size_t dot = s.find('.');
        if (dot == std::string::npos) {
            s.insert(s.size() - 1, 1, '.');
        } else if (dot == 0) {
            s.insert(1, 1, '0');
        } else {
            std::swap(s[dot], s[dot - 1]);
        }
    }

    s.erase(0, std::min(s.find_first_not_of('0'), s.size()));
    if (s.find('.') != std::string::npos) s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s.empty() || s[0] == '.') s.insert(0, 1, '0');
    if (negative) s.insert(0, 1, '-');
    return s;
}

inline std::map<std::string, std::string>& options() {
    static std::map<std::string, std::string> values;
    return values;
}

// 0: a plain value; 1: "-" and a letter; 2: "--" and a letter.
inline int argument_type(const char* arg) {
    if (std::strlen(arg) <= 1) return 0;
    if (arg[0] == '-' && std::isalpha(static_cast<unsigned char>(arg[1]))) return 1;
    if (arg[0] == '-' && arg[1] == '-' && std::isalpha(static_cast<unsigned char>(arg[2]))) return 2;
    return 0;
}

inline void parse_options(int argc, char* argv[]) {
    for (int i = 1; i < argc;) {
        const int type = argument_type(argv[i]);
        if (type == 0) {
            ++i;
            continue;
        }
        std::string key = argv[i] + type;
        std::string value;
        if (const size_t eq = key.find('='); eq != std::string::npos) {
            value = key.substr(eq + 1);
            key.erase(eq);
            i += 1;
        } else if (i + 1 < argc && argument_type(argv[i + 1]) == 0) {
            value = argv[i + 1];
            i += 2;
        } else if (key.size() > 1 && std::isdigit(static_cast<unsigned char>(key[1]))) {
            value = key.substr(1);
            key.erase(1);
            i += 1;
        } else {
            value = "true";
            i += 1;
        }
        options()[key] = value;
    }
}

inline int int_option(const std::string& key) {
    const auto found = options().find(key);
    if (found == options().end()) fail("Opts: unknown key '" + shown(key) + "'");
    const std::string& value = found->second;
    return parse_int(expand_exponent(value), value);
}

// Division by a fixed n through a 64-bit reciprocal: for x < 2^63 the estimated
// quotient is the true one or one less, so one correction makes it exact.
struct Divisor {
    uint64_t n = 0, reciprocal = 0;
    uint64_t limit = 0;  // the rejection bound of next(n): 9223372036854775807 / n * n

    Divisor() = default;
    explicit Divisor(uint64_t divisor)
        : n(divisor), reciprocal(UINT64_MAX / divisor), limit(INT64_MAX - remainder(INT64_MAX)) {}

    uint64_t remainder(uint64_t x) const {
        __extension__ typedef unsigned __int128 wide;
        const uint64_t q = static_cast<uint64_t>((static_cast<wide>(x) * reciprocal) >> 64);
        const uint64_t r = x - q * n;
        return r >= n ? r - n : r;
    }
};

}  // namespace testlib_subset

// testlib's random generator: a 48-bit linear congruential generator.
class random_t {
public:
    random_t() = default;

    // Seeds from every argument after the program name, byte by byte.
    void setSeed(int argc, char* argv[]) {
        uint64_t s = initial_seed;
        for (int i = 1; i < argc; ++i) {
            for (const char* c = argv[i]; *c != '\0'; ++c) {
                s = s * multiplier + static_cast<uint32_t>(static_cast<signed char>(*c)) + addend;
            }
            s += multiplier / addend;
        }
        seed_ = s & mask;
    }

    // Uniform in [0, n - 1].
    long long next(long long n) {
        if (n <= 0) testlib_subset::fail("random_t::next(long long n): n must be positive");
        const testlib_subset::Divisor& d = divisor(static_cast<uint64_t>(n));
        uint64_t bits;
        do {
            bits = static_cast<uint64_t>(nextBits(63));
        } while (bits >= d.limit);
        return static_cast<long long>(d.remainder(bits));
    }

    // Uniform in [0, n - 1].
    int next(int n) {
        if (n <= 0) testlib_subset::fail("random_t::next(int n): n must be positive");
        if ((n & -n) == n) return static_cast<int>((n * nextBits(31)) >> 31);
        const long long limit = INT_MAX / n * n;
        long long bits;
        do {
            bits = nextBits(31);
        } while (bits >= limit);
        return static_cast<int>(bits % n);
    }

    // Uniform in [from, to].
    int next(int from, int to) {
        return static_cast<int>(next(static_cast<long long>(to) - from + 1) + from);
    }

    // first, first + 1, ..., first + size - 1 in random order.
    std::vector<int> perm(int size, int first) {
        if (size < 0) testlib_subset::fail("random_t::perm: size must not be negative");
        std::vector<int> p(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i) p[static_cast<size_t>(i)] = static_cast<int>(int64_t{first} + i);
        for (int i = 1; i < size; ++i) std::swap(p[static_cast<size_t>(i)], p[static_cast<size_t>(next(i + 1))]);
        return p;
    }

    // `size` distinct values of [from, to], in order of drawing.
    std::vector<int> distinct(int size, int from, int to) {
        if (size == 0) return {};
        if (from > to) testlib_subset::fail("random_t::distinct expected from <= to");
        if (size < 0) testlib_subset::fail("random_t::distinct expected size >= 0");
        const uint64_t n = static_cast<uint64_t>(int64_t{to} - from + 1);
        if (static_cast<uint64_t>(size) > n) testlib_subset::fail("random_t::distinct expected size <= to - from + 1");
        double expected = 0.0;
        for (uint64_t i = 1; i <= static_cast<uint64_t>(size); ++i) expected += double(n) / double(n - i + 1);
        if (expected < double(n)) {
            std::set<int> seen;
            std::vector<int> result;
            while (seen.size() < static_cast<size_t>(size)) {
                const int x = next(from, to);
                if (seen.insert(x).second) result.push_back(x);
            }
            return result;
        }
        if (n > 1000000000) testlib_subset::fail("random_t::distinct here expected to - from + 1 <= 1000000000");
        std::vector<int> p = perm(static_cast<int>(n), from);
        p.resize(static_cast<size_t>(size));
        return p;
    }

    // `size` values, each at least min_part, adding up to sum, in random order.
    std::vector<int> partition(int size, int sum, int min_part = 1) {
        if (size < 0) testlib_subset::fail("random_t::partition: size < 0");
        if (size == 0 && sum != 0) testlib_subset::fail("random_t::partition: size == 0 && sum != 0");
        if (int64_t{min_part} * size > sum) testlib_subset::fail("random_t::partition: min_part * size > sum");
        if (size == 0) return {};
        const int64_t s = sum - int64_t{min_part} * size;
        // Drawn before the septums are allocated: where distinct fails, no memory is taken.
        const std::vector<int> d = distinct(size - 1, 1, static_cast<int>(s + size - 1));
        std::vector<int64_t> septums(static_cast<size_t>(size));
        for (size_t i = 0; i + 1 < septums.size(); ++i) septums[i + 1] = d[i];
        std::sort(septums.begin(), septums.end());
        std::vector<int> result(static_cast<size_t>(size));
        for (size_t i = 0; i + 1 < septums.size(); ++i) {
            result[i] = static_cast<int>(septums[i + 1] - septums[i] - 1 + min_part);
        }
        result.back() = static_cast<int>(s + size - 1 - septums.back() + min_part);
        return result;
    }

private:
    static constexpr uint64_t multiplier = 0x5DEECE66DULL;
    static constexpr uint64_t addend = 0xBULL;
    static constexpr uint64_t mask = (uint64_t{1} << 48) - 1;
    static constexpr uint64_t initial_seed = 3905348978240129619ULL;

    // The last two divisors stay ready: a generator alternates between a few ranges.
    const testlib_subset::Divisor& divisor(uint64_t n) {
        if (divisors_[0].n == n) return divisors_[0];
        if (divisors_[1].n != n) divisors_[1] = testlib_subset::Divisor(n);
        std::swap(divisors_[0], divisors_[1]);
        return divisors_[0];
    }

    long long nextBits(int bits) {
        if (bits <= 48) {
            seed_ = (seed_ * multiplier + addend) & mask;
            return static_cast<long long>(seed_ >> (48 - bits));
        }
        if (bits > 63) testlib_subset::fail("random_t::nextBits(int bits): n must be less than 64");
        const long long left = nextBits(31) << 32;
        const long long right = nextBits(32);
        return left ^ right;
    }

    uint64_t seed_ = initial_seed;
    testlib_subset::Divisor divisors_[2];
};

inline random_t rnd;

// Generator mode: seeds `rnd` from the command line and reads the options.
inline void registerGen(int argc, char* argv[], int randomGeneratorVersion) {
    if (randomGeneratorVersion != 0 && randomGeneratorVersion != 1) {
        testlib_subset::fail("Random generator version is expected to be 0 or 1.");
    }
    if (randomGeneratorVersion == 0) testlib_subset::fail("this testlib subset has random generator version 1 only");
    std::set_new_handler([] { testlib_subset::fail("out of memory"); });
    rnd.setSeed(argc, argv);
    testlib_subset::parse_options(argc, argv);
}

// The value of option `key` (ints only in this subset).
template <typename T>
T opt(const std::string& key) {
    static_assert(std::is_same_v<T, int>, "this testlib subset reads int options only");
    return testlib_subset::int_option(key);
}

// One number, a line end, a flush.
template <typename T>
void println(const T& x) {
    static_assert(std::is_integral_v<T>, "this testlib subset prints integers only");
    char text[24];
    char* end = std::to_chars(text, text + sizeof text, x).ptr;
    *end++ = '\n';
    std::cout.write(text, end - text);
    std::cout.flush();
}

// The elements separated by single blanks, a line end, a flush.
template <typename T>
void println(const std::vector<T>& values) {
    static_assert(std::is_integral_v<T>, "this testlib subset prints integers only");
    std::string line(values.size() * 21 + 1, '\0');
    char* out = line.data();
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) *out++ = ' ';
        out = std::to_chars(out, line.data() + line.size(), values[i]).ptr;
    }
    *out++ = '\n';
    std::cout.write(line.data(), out - line.data());
    std::cout.flush();
}

#include "testlib_validator.h"

#endif
