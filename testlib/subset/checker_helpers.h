// Helpers that testlib 0.9.41 offers token-comparing checkers: englishEnding ("st", "nd",
// ...), compress (the display of a quoted value), upperCase/lowerCase (ASCII letters),
// vtos, format, and expectedButFound, which quits with "expected 'E', but found 'F'".
// Verified by testlib/tests/checker_test.cpp.
#ifndef TESTLIB_SUBSET_CHECKER_HELPERS_H
#define TESTLIB_SUBSET_CHECKER_HELPERS_H

#include <cstdarg>
#include <cstring>
#include <string>
#include <type_traits>

#include "messages.h"
#include "stream.h"

// The ending of an ordinal: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 101st, 111th.
inline std::string englishEnding(int x) {
    x %= 100;
    if (x / 10 == 1) return "th";
    if (x % 10 == 1) return "st";
    if (x % 10 == 2) return "nd";
    if (x % 10 == 3) return "rd";
    return "th";
}

inline std::string compress(const std::string& s) { return testlib_subset::shown(s); }

inline std::string upperCase(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

inline std::string lowerCase(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

template <typename T>
std::string vtos(const T& t) {
    return testlib_subset::text_of(t);
}

TESTLIB_SUBSET_PRINTF(1, 2) inline std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = testlib_subset::vformat(fmt, args);
    va_end(args);
    return text;
}

namespace testlib_subset {

// A value as expectedButFound shows it: strings compressed, doubles as %.12f without
// trailing zeros, integers in decimal.
template <typename T>
std::string expected_text(const T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        return without_trailing_zeros(formatted("%.12f", static_cast<double>(value)));
    } else if constexpr (std::is_convertible_v<T, std::string>) {
        return shown(std::string(value));
    } else {
        return text_of(value);
    }
}

[[noreturn]] inline void expected_but_found(TResult result, const std::string& expected, const std::string& found,
                                            const std::string& prefix) {
    const std::string tail = "expected '" + shown(expected) + "', but found '" + shown(found) + "'";
    ouf.quit(result, prefix.empty() ? tail : shown(prefix) + ": " + tail);
}

}  // namespace testlib_subset

// Quits with "expected 'E', but found 'F'", or "P: expected ..." with the printf-style P.
template <typename T>
[[noreturn]] void expectedButFound(TResult result, T expected, T found, const char* prependFormat = "", ...) {
    va_list args;
    va_start(args, prependFormat);
    const std::string prefix = testlib_subset::vformat(prependFormat, args);
    va_end(args);
    testlib_subset::expected_but_found(result, testlib_subset::expected_text(expected),
                                       testlib_subset::expected_text(found), prefix);
}

#endif
