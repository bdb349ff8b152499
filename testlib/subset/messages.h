// What the subset's messages are made of, as testlib 0.9.41 writes them: the display of a
// quoted value, trimming, position items joined with the marker bytes 0x0B and 0x11, the
// 32000-byte message limit, printf-style formatting, human-readable bounds ("10^7",
// "-2*10^9") and the text of numbers. Each is O(length of the text).
// Verified through the messages of the validator and checker tests.
#ifndef TESTLIB_SUBSET_MESSAGES_H
#define TESTLIB_SUBSET_MESSAGES_H

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <sstream>
#include <string>
#include <type_traits>

#ifdef __GNUC__
#define TESTLIB_SUBSET_PRINTF(format_at, first_at) __attribute__((format(printf, format_at, first_at)))
#else
#define TESTLIB_SUBSET_PRINTF(format_at, first_at)
#endif

namespace testlib_subset {

// A value as messages show it: NUL bytes as '~'; whole up to 64 bytes, else its first 30
// and last 31 around "...".
inline std::string shown(std::string text) {
    std::replace(text.begin(), text.end(), '\0', '~');
    if (text.size() <= 64) return text;
    return text.substr(0, 30) + "..." + text.substr(text.size() - 31);
}

inline bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text without blanks (space, tab, CR, LF) at either end.
inline std::string trimmed(const std::string& text) {
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

constexpr char item_open = '\x0B';
constexpr char item_close = '\x11';

// Where the one pair of markers of a message is: exactly one 0x0B before exactly one 0x11.
inline bool one_marker_pair(const std::string& message, size_t& open, size_t& close) {
    open = message.find(item_open);
    close = message.find(item_close);
    return open < close && close != std::string::npos && message.find(item_open, open + 1) == std::string::npos &&
           message.find(item_close, close + 1) == std::string::npos;
}

// Adds a position item to a message: inside its one pair of markers (unless already there),
// else as a new pair at the end.
inline std::string with_item(std::string message, const std::string& item) {
    size_t open = 0, close = 0;
    if (!one_marker_pair(message, open, close)) return message + " " + item_open + item + item_close;
    if (message.substr(open + 1, close - open - 1).find(item) == std::string::npos) message.insert(close, ", " + item);
    return message;
}

// A message as it is printed: its one pair of markers shown as "(" and ")"; any other
// message byte for byte, markers included.
inline std::string printable(std::string message) {
    size_t open = 0, close = 0;
    if (one_marker_pair(message, open, close)) message[open] = '(', message[close] = ')';
    return message;
}

constexpr size_t max_message = 32000;

inline std::string limited(const std::string& message) {
    if (message.size() <= max_message) return message;
    const std::string warning = "message length exceeds 32000, the message is truncated: ";
    return warning + message.substr(0, max_message - warning.size());
}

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

TESTLIB_SUBSET_PRINTF(1, 2) inline std::string formatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    return text;
}

// A value in messages: integers in decimal, other numbers as a default stream prints them
// (6 significant digits: "1.5", "1e+09").
template <typename T>
std::string text_of(const T& value) {
    if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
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

// "%.10f" (or another precision) without trailing zeros, one digit kept after the point:
// 2.5, 0.1, 100.0.
inline std::string without_trailing_zeros(std::string text) {
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text += '0';
    return text;
}

}  // namespace testlib_subset

#endif
