// testlib's input streams: `inf` (a validator's standard input, strict: nothing skipped;
// a checker's test input), `ouf` (the contestant's output) and `ans` (the jury answer),
// the last three read non-strictly (blanks skipped before tokens and numbers). Tokens,
// integers, doubles, patterns, lines, characters and line ends, with testlib 0.9.41's
// messages; failures go through quit (quit.h), which adds the stream's position and picks
// who pays. O(1) per byte read, O(token) memory.
#ifndef TESTLIB_SUBSET_STREAM_H
#define TESTLIB_SUBSET_STREAM_H

#include <fcntl.h>
#include <sys/stat.h>

#include <climits>
#include <cstdarg>
#include <string>
#include <type_traits>
#include <vector>

#include "messages.h"
#include "numbers.h"
#include "pattern.h"
#include "reader.h"
#include "run.h"
#include "verdicts.h"

// One stream over a ByteReader, set up by one of the bind calls. strict_ decides two things:
// whether token and number reads skip blanks first, and whether CR LF or the end of input count as
// a line end. With opened_ false, every read behaves as on empty input. Most reads mark their
// line, so that a later failure can report where it happened.
class InStream {
public:
    // Standard input, strict, named "stdin" (what registerValidation binds).
    void bindStdin() { bind(std::string(), 0, true, _input, "stdin", true); }
    // Standard input, non-strict (an interactor's `ouf`: what the solution writes).
    void bindStandardInput(TMode mode) { bind(std::string(), 0, true, mode, "stdin", false); }
    // No file: every read finds the end, and a failure names the stream `name`.
    void bindNothing(TMode mode, const std::string& name) {
        // bind always leaves opened_ true, so it is cleared afterwards. peek then returns
        // end_of_input, and readLine fails with "Expected line".
        bind(std::string(), -1, false, mode, name, false);
        opened_ = false;
    }
    // Given bytes as the validator's standard input (for tests of the subset).
    void bindText(const std::string& text) { bind(text, -1, true, _input, "stdin", true); }
    // Given bytes as a checker's file named `name` (for tests of the subset).
    void bindText(const std::string& text, TMode mode, const std::string& name) {
        // The stream is non-strict and not taken as standard input, so blanks are skipped before
        // tokens and CR LF ends a line.
        bind(text, -1, false, mode, name, false);
    }
    // Back to the state before any bind (for tests of the subset).
    void unbind() {
        // bind resets the reader, the name and the line mark, and then the stream is closed, as in
        // bindNothing.
        bind(std::string(), -1, true, _input, std::string(), false);
        opened_ = false;
    }
    // A checker's file, non-strict; see registerTestlibCmd for the failures.
    void bindFile(const std::string& path, TMode mode);
    // Skips a UTF-8 byte order mark, only when all three bytes are there.
    void skipBom();

    // Reads one token of non-blank bytes. A non-strict stream skips blanks first; a strict one
    // fails on a leading blank or at the end (see token).
    std::string readToken();
    std::string readWord() { return readToken(); }
    // Index -1 makes a mismatch message name the token as a parameter, or by itself, rather than
    // as an element.
    std::string readToken(const pattern& p, const std::string& name = "") { return matched_token(p, name, -1); }
    std::string readToken(const std::string& p, const std::string& name = "") { return readToken(pattern(p), name); }
    std::string readToken(const char* p, const std::string& name = "") { return readToken(pattern(p), name); }
    std::string readWord(const pattern& p, const std::string& name = "") { return readToken(p, name); }
    std::string readWord(const std::string& p, const std::string& name = "") { return readToken(pattern(p), name); }
    std::string readWord(const char* p, const std::string& name = "") { return readToken(pattern(p), name); }
    // Each token is checked against p and, on a mismatch, named as element i + indexBase; with the
    // default base, the third token is [3].
    std::vector<std::string> readTokens(int size, const pattern& p, const std::string& name = "", int indexBase = 1) {
        return tokens("readTokens", size, p, name, indexBase);
    }
    std::vector<std::string> readTokens(int size, const std::string& p, const std::string& name = "",
                                        int indexBase = 1) {
        return tokens("readTokens", size, pattern(p), name, indexBase);
    }
    // There is no pattern check, and indexBase has no effect here because unranged ignores it.
    std::vector<std::string> readTokens(int size, int indexBase = 1) {
        return unranged<std::string>("readTokens", size, true, indexBase);
    }
    // Same as readTokens; only the function name in the size errors differs.
    std::vector<std::string> readWords(int size, const pattern& p, const std::string& name = "", int indexBase = 1) {
        return tokens("readWords", size, p, name, indexBase);
    }
    std::vector<std::string> readWords(int size, const std::string& p, const std::string& name = "",
                                       int indexBase = 1) {
        return tokens("readWords", size, pattern(p), name, indexBase);
    }
    std::vector<std::string> readWords(int size, int indexBase = 1) {
        return unranged<std::string>("readWords", size, true, indexBase);
    }

    // The token is parsed as a 64-bit integer first, then refused as "Expected int32" when it lies
    // outside the int range.
    int readInt();
    int readInteger() { return readInt(); }
    // The value is read and parsed before its range is checked, so a malformed token fails as a
    // presentation error before any range message.
    int readInt(int minv, int maxv, const std::string& name = "") { return ranged(readInt(), minv, maxv, name, -1); }
    int readInteger(int minv, int maxv, const std::string& name = "") { return readInt(minv, maxv, name); }
    long long readLong();
    // A value outside the bounds is a wrong answer (_wa), while a token that is not an integer is
    // a presentation error.
    long long readLong(long long minv, long long maxv, const std::string& name = "") {
        return ranged(readLong(), minv, maxv, name, -1);
    }
    // When both bounds are unsigned long long, this overload reads an unsigned value and checks it
    // against unsigned bounds.
    unsigned long long readLong(unsigned long long minv, unsigned long long maxv, const std::string& name = "") {
        return readUnsignedLong(minv, maxv, name);
    }
    // Its end-of-file message says "int64" like readLong's, while a bad token is reported as
    // "Expected unsigned integer".
    unsigned long long readUnsignedLong();
    unsigned long long readUnsignedLong(unsigned long long minv, unsigned long long maxv, const std::string& name = "") {
        return ranged(readUnsignedLong(), minv, maxv, name, -1);
    }
    double readDouble();
    double readReal() { return readDouble(); }
    // A range failure prints the bounds of a double through text_of rather than readable.
    double readDouble(double minv, double maxv, const std::string& name = "") {
        return ranged(readDouble(), minv, maxv, name, -1);
    }
    double readReal(double minv, double maxv, const std::string& name = "") { return readDouble(minv, maxv, name); }
    // Strict doubles: "[-]digits[.digits]" with a bounded count of digits after the point.
    double readStrictDouble(double minv, double maxv, int minAfterPointDigitCount, int maxAfterPointDigitCount,
                            const std::string& name = "") {
        // Index -1 makes a range failure name the value as a parameter, or show it alone when name
        // is empty. The checks run in the order given at strict_double.
        return strict_double(minv, maxv, minAfterPointDigitCount, maxAfterPointDigitCount, name, -1);
    }
    double readStrictReal(double minv, double maxv, int minAfterPointDigitCount, int maxAfterPointDigitCount,
                          const std::string& name = "") {
        return readStrictDouble(minv, maxv, minAfterPointDigitCount, maxAfterPointDigitCount, name);
    }

    // Multi-reads: `size` values, one space between them in strict mode, any blanks else.
    std::vector<int> readInts(int size, int minv, int maxv, const std::string& name = "", int indexBase = 1) {
        // Each value is range-checked as element i + indexBase. readInts(3, 1, 10, "a") with a
        // second value of 11 fails naming a[2].
        return numbers("readInts", size, minv, maxv, name, indexBase);
    }
    // Reads without bounds; a strict stream still needs exactly one space between values and none
    // after the last.
    std::vector<int> readInts(int size, int indexBase = 1) { return unranged<int>("readInts", size, true, indexBase); }
    std::vector<int> readIntegers(int size, int minv, int maxv, const std::string& name = "", int indexBase = 1) {
        return numbers("readIntegers", size, minv, maxv, name, indexBase);
    }
    std::vector<int> readIntegers(int size, int indexBase = 1) {
        return unranged<int>("readIntegers", size, true, indexBase);
    }
    std::vector<long long> readLongs(int size, long long minv, long long maxv, const std::string& name = "",
                                     int indexBase = 1) {
        return numbers("readLongs", size, minv, maxv, name, indexBase);
    }
    std::vector<long long> readLongs(int size, int indexBase = 1) {
        return unranged<long long>("readLongs", size, true, indexBase);
    }
    std::vector<unsigned long long> readUnsignedLongs(int size, unsigned long long minv, unsigned long long maxv,
                                                      const std::string& name = "", int indexBase = 1) {
        return numbers("readUnsignedLongs", size, minv, maxv, name, indexBase);
    }
    std::vector<unsigned long long> readUnsignedLongs(int size, int indexBase = 1) {
        return unranged<unsigned long long>("readUnsignedLongs", size, true, indexBase);
    }
    std::vector<double> readDoubles(int size, double minv, double maxv, const std::string& name = "",
                                    int indexBase = 1) {
        return numbers("readDoubles", size, minv, maxv, name, indexBase);
    }
    std::vector<double> readDoubles(int size, int indexBase = 1) {
        return unranged<double>("readDoubles", size, true, indexBase);
    }
    std::vector<double> readReals(int size, double minv, double maxv, const std::string& name = "",
                                  int indexBase = 1) {
        return numbers("readReals", size, minv, maxv, name, indexBase);
    }
    std::vector<double> readReals(int size, int indexBase = 1) {
        return unranged<double>("readReals", size, true, indexBase);
    }
    std::vector<double> readStrictDoubles(int size, double minv, double maxv, int minAfterPointDigitCount,
                                          int maxAfterPointDigitCount, const std::string& name = "",
                                          int indexBase = 1) {
        // Applies the same form checks as readStrictDouble to each value, with one space between
        // values in a strict stream.
        return strict_doubles("readStrictDoubles", size, minv, maxv, minAfterPointDigitCount,
                              maxAfterPointDigitCount, name, indexBase);
    }
    std::vector<double> readStrictReals(int size, double minv, double maxv, int minAfterPointDigitCount,
                                        int maxAfterPointDigitCount, const std::string& name = "", int indexBase = 1) {
        return strict_doubles("readStrictReals", size, minv, maxv, minAfterPointDigitCount, maxAfterPointDigitCount,
                              name, indexBase);
    }

    // Lines: the bytes up to the next line feed, then the line end.
    std::string readLine();
    // Same as readLine: no blanks are skipped in either mode.
    std::string readString() { return readLine(); }
    std::string readLine(const pattern& p, const std::string& name = "") { return matched_line(p, name, -1); }
    std::string readLine(const std::string& p, const std::string& name = "") { return readLine(pattern(p), name); }
    std::string readLine(const char* p, const std::string& name = "") { return readLine(pattern(p), name); }
    std::string readString(const pattern& p, const std::string& name = "") { return readLine(p, name); }
    std::string readString(const std::string& p, const std::string& name = "") { return readLine(pattern(p), name); }
    std::string readString(const char* p, const std::string& name = "") { return readLine(pattern(p), name); }
    // Lines are not separated by readSpace, since each readLine already takes its own line end.
    std::vector<std::string> readLines(int size, const pattern& p, const std::string& name = "", int indexBase = 1) {
        return lines("readLines", size, p, name, indexBase);
    }
    std::vector<std::string> readLines(int size, const std::string& p, const std::string& name = "",
                                       int indexBase = 1) {
        return lines("readLines", size, pattern(p), name, indexBase);
    }
    // spaced false makes unranged read whole lines instead of tokens.
    std::vector<std::string> readLines(int size, int indexBase = 1) {
        return unranged<std::string>("readLines", size, false, indexBase);
    }
    std::vector<std::string> readStrings(int size, const pattern& p, const std::string& name = "",
                                         int indexBase = 1) {
        return lines("readStrings", size, p, name, indexBase);
    }
    std::vector<std::string> readStrings(int size, const std::string& p, const std::string& name = "",
                                         int indexBase = 1) {
        return lines("readStrings", size, pattern(p), name, indexBase);
    }
    std::vector<std::string> readStrings(int size, int indexBase = 1) {
        return unranged<std::string>("readStrings", size, false, indexBase);
    }

    // Single bytes, line ends, end of input.
    char readChar();
    // Compares one raw byte; no blanks are skipped, even in a non-strict stream.
    char readChar(char c);
    // Takes exactly one space byte; a tab or a second space is left for the next read.
    void readSpace() { readChar(' '); }
    void readEoln();
    void readEof();
    bool eof();
    bool eoln();
    bool seekEof();
    bool seekEoln();

    // Failures raised by this stream: position items, and who pays (quit.h).
    [[noreturn]] void quit(TResult result, std::string message);
    [[noreturn]] void quit(TResult result, const char* message) { quit(result, std::string(message)); }
    [[noreturn]] void quits(TResult result, const std::string& message) { quit(result, message); }
    [[noreturn]] TESTLIB_SUBSET_PRINTF(3, 4) void quitf(TResult result, const char* format, ...);
    TESTLIB_SUBSET_PRINTF(4, 5) void quitif(bool condition, TResult result, const char* format, ...);
    TESTLIB_SUBSET_PRINTF(3, 4) void ensuref(bool condition, const char* format, ...);

    const std::string& name() const { return name_; }

private:
    // The reader's value for "no more bytes"; readChar and readLine turn it into the char 0xFF.
    static constexpr int end_of_input = testlib_subset::ByteReader::end_of_input;
    // The limit is 2^25 bytes. token takes one byte more than this, so that an over-long token
    // shows up in its length.
    static constexpr size_t max_token = 33554432;

    // Resets every per-stream field, so a rebind forgets the previous position and line mark.
    // Callers that need a closed stream clear opened_ after calling it.
    void bind(const std::string& text, int fd, bool as_stdin, TMode mode, const std::string& name, bool strict) {
        bytes_.reset(text, fd, as_stdin, name);
        opened_ = true;
        mode_ = mode;
        name_ = name;
        strict_ = strict;
        last_line_ = -1;
    }
    // Only space, tab, CR and LF are blanks; a form feed or vertical tab counts as token text.
    static bool blank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // A closed stream looks empty to every read that goes through peek.
    int peek() { return opened_ ? bytes_.peek() : end_of_input; }
    void skip_blanks() {
        while (blank(peek())) bytes_.advance();
    }
    // Records the reader's current line as the line of this read, for the position that a later
    // failure reports.
    void mark_line() { last_line_ = bytes_.line(); }
    std::string token();
    std::string number_token(const char* expected, const char* kind);
    // Always a presentation error; the text is passed through shown before it is quoted.
    [[noreturn]] void not_a(const char* kind, const std::string& text) {
        quit(_pe, std::string("Expected ") + kind + ", but \"" + testlib_subset::shown(text) + "\" found");
    }
    // `kind` names the value in a range message; by default "Integer", "Unsigned integer" or
    // "Double" after T.
    template <typename T>
    T ranged(T value, T minv, T maxv, const std::string& name, int index, const char* kind = nullptr);
    double strict_double(double minv, double maxv, int min_after_point, int max_after_point, const std::string& name,
                         int index);
    std::vector<double> strict_doubles(const char* function, int size, double minv, double maxv, int min_after_point,
                                       int max_after_point, const std::string& name, int indexBase);
    template <typename T, typename Read>
    std::vector<T> many(const char* function, int size, bool spaced, Read read);
    template <typename T>
    std::vector<T> numbers(const char* function, int size, T minv, T maxv, const std::string& name, int indexBase);
    template <typename T>
    std::vector<T> unranged(const char* function, int size, bool spaced, int indexBase);
    std::vector<std::string> tokens(const char* function, int size, const pattern& p, const std::string& name,
                                    int indexBase);
    std::vector<std::string> lines(const char* function, int size, const pattern& p, const std::string& name,
                                   int indexBase);
    std::string mismatch(const char* kind, const std::string& text, const pattern& p, const std::string& name,
                         int index) const;
    std::string matched_token(const pattern& p, const std::string& name, int index);
    std::string matched_line(const pattern& p, const std::string& name, int index);

    testlib_subset::ByteReader bytes_;
    bool opened_ = false;  // false: a file that could not be opened, read as empty
    TMode mode_ = _input;
    std::string name_;
    // True only on the bindStdin path and the one-argument bindText path.
    bool strict_ = false;
    int last_line_ = -1;  // the line of the last read call; -1 before any
};

// The three streams are single inline globals, shared by every file that includes this header.
inline InStream inf;
inline InStream ouf;
inline InStream ans;

#include "stream_reads.h"

#endif
