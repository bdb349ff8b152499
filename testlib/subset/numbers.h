// testlib 0.9.41's rules for numbers in tokens: integers ("-5", no '+', no leading zero,
// within 64 bits), unsigned integers, and doubles (digits with '.', 'e', signs, read by
// sscanf, NaN refused). Each is O(token length).
// Verified by the token tables of testlib/tests/validator_test.cpp and checker_test.cpp.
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

// How far a double lies from a bound, as testlib measures a bound hit: the absolute
// difference, or the relative one when smaller and the bound is not near 0.
inline double double_delta(double bound, double value) {
    const double absolute = std::fabs(value - bound);
    if (std::fabs(bound) > 1e-9) return std::min(absolute, std::fabs(absolute / bound));
    return absolute;
}

}  // namespace testlib_subset

#endif
