// testlib's input stream `inf` for validators: strict reads (nothing skipped) of tokens,
// integers with ranges and names, multi-value reads, characters, line ends, lines and
// patterns, with testlib 0.9.41's messages and positions ("stdin", "line N", joined with
// the marker bytes 0x0B and 0x11). O(1) per byte read, O(token) memory.
#ifndef TESTLIB_SUBSET_STREAM_H
#define TESTLIB_SUBSET_STREAM_H

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <string>
#include <type_traits>
#include <vector>

#include "failure.h"
#include "messages.h"
#include "pattern.h"
#include "reader.h"
#include "run.h"

// The strict input stream of a validator: standard input, read byte by byte, nothing skipped.
class InStream {
public:
    // Reads from standard input (what registerValidation binds).
    void bindStdin() { reset(std::string(), 0); }

    // Reads the given bytes instead (for tests of the subset itself).
    void bindText(const std::string& text) { reset(text, -1); }

    // Token reads.
    std::string readToken() { return start(), token(); }
    std::string readWord() { return readToken(); }
    std::string readToken(const pattern& p, const std::string& name = "") { return matched_token(p, name, -1); }
    std::string readWord(const pattern& p, const std::string& name = "") { return readToken(p, name); }
    std::string readToken(const std::string& p, const std::string& name = "") { return readToken(pattern(p), name); }
    std::string readWord(const std::string& p, const std::string& name = "") { return readToken(pattern(p), name); }
    std::string readToken(const char* p, const std::string& name = "") { return readToken(pattern(p), name); }
    std::string readWord(const char* p, const std::string& name = "") { return readToken(pattern(p), name); }

    std::vector<std::string> readTokens(int size, const pattern& p, const std::string& name = "", int indexBase = 1) {
        check_size("readTokens", size);
        std::vector<std::string> values;
        for (int i = 0; i < size; ++i) {
            if (i > 0) readSpace();
            values.push_back(matched_token(p, name, i + indexBase));
        }
        return values;
    }
    std::vector<std::string> readTokens(int size, const std::string& p, const std::string& name = "",
                                        int indexBase = 1) {
        return readTokens(size, pattern(p), name, indexBase);
    }
    std::vector<std::string> readWords(int size, const pattern& p, const std::string& name = "", int indexBase = 1) {
        return readTokens(size, p, name, indexBase);
    }
    std::vector<std::string> readWords(int size, const std::string& p, const std::string& name = "",
                                       int indexBase = 1) {
        return readTokens(size, pattern(p), name, indexBase);
    }

    // Integer reads.
    int readInt() { return start(), int32(token()); }
    int readInteger() { return readInt(); }
    int readInt(int minv, int maxv, const std::string& name = "") { return ranged(readInt(), minv, maxv, name, -1); }
    int readInteger(int minv, int maxv, const std::string& name = "") { return readInt(minv, maxv, name); }
    long long readLong() { return start(), int64(token()); }
    long long readLong(long long minv, long long maxv, const std::string& name = "") {
        return ranged(readLong(), minv, maxv, name, -1);
    }
    unsigned long long readLong(unsigned long long minv, unsigned long long maxv, const std::string& name = "") {
        return readUnsignedLong(minv, maxv, name);
    }
    unsigned long long readUnsignedLong() { return start(), uint64(token()); }
    unsigned long long readUnsignedLong(unsigned long long minv, unsigned long long maxv, const std::string& name = "") {
        return ranged(readUnsignedLong(), minv, maxv, name, -1);
    }

    std::vector<int> readInts(int size, int minv, int maxv, const std::string& name = "", int indexBase = 1) {
        return many("readInts", size, [&](int i) { return ranged(readInt(), minv, maxv, name, i + indexBase); });
    }
    std::vector<int> readInts(int size, int indexBase = 1) {
        (void)indexBase;
        return many("readInts", size, [&](int) { return readInt(); });
    }
    std::vector<int> readIntegers(int size, int minv, int maxv, const std::string& name = "", int indexBase = 1) {
        return many("readIntegers", size, [&](int i) { return ranged(readInt(), minv, maxv, name, i + indexBase); });
    }
    std::vector<int> readIntegers(int size, int indexBase = 1) {
        (void)indexBase;
        return many("readIntegers", size, [&](int) { return readInt(); });
    }
    std::vector<long long> readLongs(int size, long long minv, long long maxv, const std::string& name = "",
                                     int indexBase = 1) {
        return many("readLongs", size, [&](int i) { return ranged(readLong(), minv, maxv, name, i + indexBase); });
    }
    std::vector<long long> readLongs(int size, int indexBase = 1) {
        (void)indexBase;
        return many("readLongs", size, [&](int) { return readLong(); });
    }
    std::vector<unsigned long long> readUnsignedLongs(int size, unsigned long long minv, unsigned long long maxv,
                                                      const std::string& name = "", int indexBase = 1) {
        return many("readUnsignedLongs", size,
                    [&](int i) { return ranged(readUnsignedLong(), minv, maxv, name, i + indexBase); });
    }
    std::vector<unsigned long long> readUnsignedLongs(int size, int indexBase = 1) {
        (void)indexBase;
        return many("readUnsignedLongs", size, [&](int) { return readUnsignedLong(); });
    }

    // Lines: the bytes up to the next LF, then the LF itself.
    std::string readLine() {
        start();
        std::string line;
        for (int c = peek(); c != end_of_input && c != '\n'; c = peek()) {
            if (c == '\r' && byte_after() == '\n') break;
            advance();
            if (c != '\r') line += static_cast<char>(c);
        }
        readEoln();
        return line;
    }
    std::string readString() { return readLine(); }
    std::string readLine(const pattern& p, const std::string& name = "") { return matched_line(p, name, -1); }
    std::string readLine(const std::string& p, const std::string& name = "") { return readLine(pattern(p), name); }
    std::string readLine(const char* p, const std::string& name = "") { return readLine(pattern(p), name); }
    std::string readString(const pattern& p, const std::string& name = "") { return readLine(p, name); }
    std::string readString(const std::string& p, const std::string& name = "") { return readLine(pattern(p), name); }
    std::vector<std::string> readLines(int size, const pattern& p, const std::string& name = "", int indexBase = 1) {
        check_size("readLines", size);
        std::vector<std::string> lines;
        for (int i = 0; i < size; ++i) lines.push_back(matched_line(p, name, i + indexBase));
        return lines;
    }
    std::vector<std::string> readLines(int size, const std::string& p, const std::string& name = "",
                                       int indexBase = 1) {
        return readLines(size, pattern(p), name, indexBase);
    }
    std::vector<std::string> readStrings(int size, const pattern& p, const std::string& name = "",
                                         int indexBase = 1) {
        return readLines(size, p, name, indexBase);
    }
    std::vector<std::string> readStrings(int size, const std::string& p, const std::string& name = "",
                                         int indexBase = 1) {
        return readLines(size, pattern(p), name, indexBase);
    }

    // Single bytes, line ends, end of input.
    char readChar() {
        start();
        const int c = peek();
        if (c == end_of_input) return static_cast<char>(0xFF);
        advance();
        return static_cast<char>(c);
    }
    char readChar(char expected) {
        start();
        const int c = peek();
        if (c != static_cast<unsigned char>(expected)) {
            std::string found;
            if (c == '\n' || c == '\r') {
                found = "#" + std::to_string(c);
            } else {
                found = std::string("'") + static_cast<char>(c == end_of_input ? 0xFF : c) + "'";
            }
            fail_here("Unexpected character " + found + ", but '" + expected + "' expected");
        }
        advance();
        return expected;
    }
    void readSpace() { readChar(' '); }
    void readEoln() {
        start();
        if (peek() != '\n') fail_here("Expected EOLN");
        advance();
    }
    void readEof() {
        start();
        if (peek() != end_of_input) fail_here("Expected EOF");
        testlib_subset::run().finished = true;
    }
    bool eof() { return peek() == end_of_input; }
    bool eoln() {
        if (peek() != '\n') return false;
        advance();
        return true;
    }
    bool seekEof() {
        while (blank(peek())) advance();
        return eof();
    }
    bool seekEoln() {
        while (peek() == ' ' || peek() == '\t') advance();
        return eoln();
    }

    // Failures at the current position.
    TESTLIB_SUBSET_PRINTF(3, 4) void ensuref(bool condition, const char* format, ...) {
        if (condition) return;
        va_list args;
        va_start(args, format);
        const std::string message = testlib_subset::vformat(format, args);
        va_end(args);
        fail_here(message);
    }
    [[noreturn]] TESTLIB_SUBSET_PRINTF(3, 4) void quitf(TResult verdict, const char* format, ...) {
        va_list args;
        va_start(args, format);
        const std::string message = testlib_subset::vformat(format, args);
        va_end(args);
        quit(verdict, message);
    }
    [[noreturn]] void quit(TResult verdict, const std::string& message) {
        if (verdict == _fail) testlib_subset::fail_limited(message);
        fail_here(message);
    }

    // The message with this stream's position items, as failures raised by `inf` show it.
    std::string positioned(const std::string& message) const {
        std::string text = testlib_subset::limited(message);
        if (testlib_subset::run().test_case >= 0) {
            text = testlib_subset::with_item(text, "test case " + std::to_string(testlib_subset::run().test_case));
        }
        text = testlib_subset::with_item(text, "stdin");
        if (read_started_) text = testlib_subset::with_item(text, "line " + std::to_string(last_line_));
        return testlib_subset::limited(text);
    }

    [[noreturn]] void fail_here(const std::string& message) const { testlib_subset::fail(positioned(message)); }

private:
    static constexpr int end_of_input = testlib_subset::ByteReader::end_of_input;
    static constexpr size_t max_token = 33554432;

    static bool blank(int c) { return testlib_subset::ByteReader::blank(c); }

    void reset(const std::string& text, int fd) {
        bytes_.reset(text, fd);
        last_line_ = 1;
        read_started_ = false;
    }

    int peek() { return bytes_.peek(); }
    int byte_after() { return bytes_.byte_after(); }
    void advance() { bytes_.advance(); }

    // Every read call starts here: its failures name the line it started on.
    void start() {
        read_started_ = true;
        last_line_ = bytes_.line();
    }

    std::string token() {
        const int first = peek();
        if (first == end_of_input) fail_here("Unexpected end of file - token expected");
        if (blank(first)) fail_here("Unexpected white-space - token expected");
        std::string text;
        if (!bytes_.take_token(text, max_token)) {
            fail_here("Length of token exceeds 33554432, token is '" + testlib_subset::shown(text) + "...'");
        }
        return text;
    }

    [[noreturn]] void not_integer(const std::string& text, const char* kind) const {
        fail_here(std::string("Expected ") + kind + ", but \"" + testlib_subset::shown(text) + "\" found");
    }

    long long int64(const std::string& text) const {
        if (text.find('\0') != std::string::npos) {
            fail_here("Expected integer, but \"" + testlib_subset::shown(text) + "\" found (it contains \\0)");
        }
        long long value = 0;
        if (!testlib_subset::integer_text(text, value)) not_integer(text, "integer");
        return value;
    }

    int int32(const std::string& text) const {
        const long long value = int64(text);
        if (value < INT_MIN || value > INT_MAX) not_integer(text, "int32");
        return static_cast<int>(value);
    }

    unsigned long long uint64(const std::string& text) const {
        if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos ||
            (text[0] == '0' && text != "0")) {
            not_integer(text, "unsigned integer");
        }
        unsigned long long value = 0;
        for (const char c : text) {
            const unsigned digit = static_cast<unsigned>(c - '0');
            if (value > (ULLONG_MAX - digit) / 10) not_integer(text, "unsigned integer");
            value = value * 10 + digit;
        }
        return value;
    }

    // Checks a value against [minv, maxv]; `index` < 0 for a single value.
    template <typename T>
    T ranged(T value, T minv, T maxv, const std::string& name, int index) const {
        if (value < minv || value > maxv) {
            const char* kind = std::is_same_v<T, unsigned long long> ? "Unsigned integer" : "Integer";
            std::string what;
            if (index < 0) {
                what = name.empty() ? std::string(kind) + " " + std::to_string(value) + " violates"
                                    : std::string(kind) + " parameter [name=" + name + "] equals to " +
                                          std::to_string(value) + ", violates";
            } else {
                what = std::string(kind) + " element " +
                       (name.empty() ? "[index=" + std::to_string(index) + "]" : name + "[" + std::to_string(index) + "]") +
                       " equals to " + std::to_string(value) + ", violates";
            }
            fail_here(what + " the range [" + testlib_subset::readable(minv) + ", " + testlib_subset::readable(maxv) +
                      "]");
        }
        testlib_subset::record_variable(name, value == minv, value == maxv);
        return value;
    }

    static void check_size(const char* function, int size) {
        if (size < 0) testlib_subset::fail(std::string(function) + ": size should be non-negative.");
        if (size > 100000000) testlib_subset::fail(std::string(function) + ": size should be at most 100000000.");
    }

    // `size` values with one space between them.
    template <typename Read>
    auto many(const char* function, int size, Read read) -> std::vector<decltype(read(0))> {
        check_size(function, size);
        std::vector<decltype(read(0))> values;
        values.reserve(static_cast<size_t>(std::min(size, 1 << 20)));
        for (int i = 0; i < size; ++i) {
            if (i > 0) readSpace();
            values.push_back(read(i));
        }
        return values;
    }

    std::string mismatch(const char* kind, const std::string& text, const pattern& p, const std::string& name,
                         int index) const {
        const std::string quoted = "\"" + testlib_subset::shown(text) + "\"";
        const std::string tail = ", doesn't correspond to pattern \"" + p.src() + "\"";
        if (index < 0) {
            if (name.empty()) return std::string(kind) + " " + quoted + " doesn't correspond to pattern \"" + p.src() + "\"";
            return std::string(kind) + " [name=" + name + "] equals to " + quoted + tail;
        }
        if (name.empty()) {
            return std::string(kind) + " element [index=" + std::to_string(index) + "] equals to " + quoted +
                   " doesn't correspond to pattern \"" + p.src() + "\"";
        }
        return std::string(kind) + " element " + name + "[" + std::to_string(index) + "] equals to " + quoted + tail;
    }

    std::string matched_token(const pattern& p, const std::string& name, int index) {
        start();
        std::string text = token();
        if (!p.matches(text)) fail_here(mismatch(index < 0 && !name.empty() ? "Token parameter" : "Token", text, p, name, index));
        return text;
    }

    std::string matched_line(const pattern& p, const std::string& name, int index) {
        std::string text = readLine();
        if (!p.matches(text)) fail_here(mismatch("Line", text, p, name, index));
        return text;
    }

    testlib_subset::ByteReader bytes_;
    int last_line_ = 1;
    bool read_started_ = false;
};

inline InStream inf;

#endif
