// testlib's command-line options for generators: the argument syntax ("-key=value",
// "-key value", "--key", "-n10"), exponent notation in values ("1e6", "1.5e1") and
// opt<int>'s checks, with testlib 0.9.41's messages. O(length of the arguments).
// Verified by testlib/tests/generator_test.cpp and the generator's golden outputs.
#ifndef TESTLIB_SUBSET_OPTIONS_H
#define TESTLIB_SUBSET_OPTIONS_H

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "failure.h"
#include "messages.h"

namespace testlib_subset {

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

}  // namespace testlib_subset

#endif
