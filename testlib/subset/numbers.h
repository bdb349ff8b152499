// testlib 0.9.41's rules for numbers in tokens: integers ("-5", no '+', no leading zero,
// within 64 bits), unsigned integers, doubles (digits with '.', 'e', signs, read by sscanf,
// NaN refused) and strict doubles ("[-]digits[.digits]"); and how testlib compares reals
// (doubleCompare, doubleDelta). Each is O(token length) or O(1).
// Verified by the token tables of testlib/tests/validator_test.cpp and checker_test.cpp,
// and end to end by the real-number standard checkers (testlib/checkers/).
#ifndef TESTLIB_SUBSET_NUMBERS_H
#define TESTLIB_SUBSET_NUMBERS_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace testlib_subset {

// testlib's integer token: an optional '-' (not alone), digits without a leading zero, within
// 64 bits.
inline bool integer_text(const std::string& text, long long& value) {
    const size_t sign = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (text.empty() || text.size() > 20 || (text[sign] == '0' && text.size() > 1)) return false;
    const unsigned long long limit = sign ? 9223372036854775808ULL : 9223372036854775807ULL;
    unsigned long long magnitude = 0;
    for (size_t i = sign; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    value = sign ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return true;
}

// Digits only, no leading zero, at most 18446744073709551615.
inline bool unsigned_text(const std::string& text, unsigned long long& value) {
    if (text.empty() || text.size() > 20 || (text[0] == '0' && text.size() > 1)) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        const unsigned digit = static_cast<unsigned>(c - '0');
        if (value > (~0ULL - digit) / 10) return false;
        value = value * 10 + digit;
    }
    return true;
}

// A double as testlib takes it: only digits, '.', 'e', 'E', '-' and '+'; some digit, at most
// two signs of each kind, one point and one exponent; then the C library's reading of the
// whole token, not NaN.
inline bool double_text(const std::string& text, double& value) {
    int digits = 0, minus = 0, plus = 0, points = 0, exponents = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == 'e' || c == 'E') {
            ++exponents;
        } else if (c == '-') {
            ++minus;
        } else if (c == '+') {
            ++plus;
        } else if (c == '.') {
            ++points;
        } else {
            return false;
        }
    }
    if (digits == 0 || minus > 2 || plus > 2 || points > 1 || exponents > 1) return false;
    std::vector<char> rest(text.size() + 1, '\0');
    const int scanned = std::sscanf(text.c_str(), "%lf%s", &value, rest.data());
    return (scanned == 1 || (scanned == 2 && rest[0] == '\0')) && !std::isnan(value);
}

// How a token fails testlib's strict double form: an optional '-', digits without a
// redundant leading zero, optionally '.' and digits, as many after the point as asked;
// a minus before a zero value is redundant.
enum class StrictDouble { ok, not_strict, digits_after_point, redundant_minus };

inline StrictDouble strict_double_text(const std::string& text, int min_after_point, int max_after_point) {
    const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    const size_t point = text.find('.');
    const size_t whole_end = point == std::string::npos ? text.size() : point;
    const auto digits = [&](size_t from, size_t to) {
        return from < to && std::all_of(text.begin() + static_cast<long>(from), text.begin() + static_cast<long>(to),
                                        [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(sign, whole_end) || (text[sign] == '0' && whole_end - sign > 1)) return StrictDouble::not_strict;
    if (point != std::string::npos && !digits(point + 1, text.size())) return StrictDouble::not_strict;
    const long long after = point == std::string::npos ? 0 : static_cast<long long>(text.size() - point - 1);
    if (after < min_after_point || after > max_after_point) return StrictDouble::digits_after_point;
    if (sign && text.find_first_not_of("-0.") == std::string::npos) return StrictDouble::redundant_minus;
    return StrictDouble::ok;
}

// testlib's absolute value: -x unless x > 0, so that a zero comes out as -0.0 and a NaN
// has its sign flipped; the error that rcmp prints shows both ("-0.0000000", "-nan").
inline double testlib_abs(double x) { return x > 0 ? x : -x; }

}  // namespace testlib_subset

// The error between an expected and a found real: the absolute difference when the expected
// value is 0, otherwise the smaller of it and the difference relative to the expected
// value (the second when they compare equal or unordered).
inline double doubleDelta(double expected, double result) {
    const double absolute = testlib_subset::testlib_abs(result - expected);
    if (expected == 0) return absolute;
    const double relative = testlib_subset::testlib_abs(absolute / expected);
    return absolute < relative ? absolute : relative;
}

// Whether a found real is close enough to the expected one, with E = MAX_DOUBLE_ERROR +
// 1e-15: an expected infinity only by the same infinity, a found infinity never; else by
// an absolute error of at most E, or by lying between expected·(1 − E) and expected·(1 + E)
// (relative to the expected value only, so not symmetric).
inline bool doubleCompare(double expected, double result, double MAX_DOUBLE_ERROR) {
    if (std::isinf(expected)) return result == expected;
    if (std::isinf(result)) return false;
    const double error = MAX_DOUBLE_ERROR + 1e-15;
    if (testlib_subset::testlib_abs(result - expected) <= error) return true;
    const double low = expected * (1.0 - error), high = expected * (1.0 + error);
    return std::min(low, high) <= result && result <= std::max(low, high);
}

#endif
