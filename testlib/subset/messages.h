// What the subset's messages are made of, as testlib 0.9.41 writes them: position items
// joined with the marker bytes 0x0B and 0x11, testlib's integer token rule, the 32000-byte
// message limit, printf-style formatting and human-readable bounds ("10^7", "-2*10^9").
// Also the verdicts (TResult). Each is O(length of the text).
#ifndef TESTLIB_SUBSET_MESSAGES_H
#define TESTLIB_SUBSET_MESSAGES_H

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "failure.h"

#ifdef __GNUC__
#define TESTLIB_SUBSET_PRINTF(format_at, first_at) __attribute__((format(printf, format_at, first_at)))
#else
#define TESTLIB_SUBSET_PRINTF(format_at, first_at)
#endif

enum TResult { _ok = 0, _wa = 1, _pe = 2, _fail = 3, _dirt = 4, _points = 5, _unexpected_eof = 8, _partially = 16 };

namespace testlib_subset {

constexpr char item_open = '\x0B';
constexpr char item_close = '\x11';

// Adds a position item to a message: inside its one pair of markers, or as a new pair.
inline std::string with_item(std::string message, const std::string& item) {
    const size_t open = message.find(item_open);
    const size_t close = message.find(item_close);
    const bool one_pair = std::count(message.begin(), message.end(), item_open) == 1 &&
                          std::count(message.begin(), message.end(), item_close) == 1 && open < close;
    if (!one_pair) return message + " " + item_open + item + item_close;
    if (message.substr(open + 1, close - open - 1).find(item) == std::string::npos) {
        message.insert(close, ", " + item);
    }
    return message;
}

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

inline std::string limited(const std::string& message) {
    if (message.size() <= 32000) return message;
    return "message length exceeds 32000, the message is truncated: " + message.substr(0, 31944);
}

[[noreturn]] inline void fail_limited(const std::string& message) { fail(limited(message)); }

inline std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0) return std::string();
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.pop_back();
    return text;
}

// A bound as messages show it: 10000000 as "10^7", -2000000000 as "-2*10^9", else decimal.
template <typename T>
std::string readable(T value) {
    const std::string text = std::to_string(value);
    if (value == 0) return text;
    const size_t zeros = text.size() - 1 - text.find_last_not_of('0');
    if (zeros < 7) return text;
    const std::string mantissa = text.substr(0, text.size() - zeros);
    const std::string power = "10^" + std::to_string(zeros);
    if (mantissa == "1") return power;
    if (mantissa == "-1") return "-" + power;
    return mantissa + "*" + power;
}

}  // namespace testlib_subset

#endif
