// The reads of InStream (stream.h), as testlib 0.9.41 does them: a strict stream takes
// every byte as it comes, a non-strict one skips blanks before a token or number, reads
// CR LF as a line end and a missing file as empty.
// Verified by testlib/tests/validator_test.cpp (strict) and checker_test.cpp.
#ifndef TESTLIB_SUBSET_STREAM_READS_H
#define TESTLIB_SUBSET_STREAM_READS_H

#include <algorithm>
#include <cstdint>

// The stream is first bound closed, with no file, so that a failure below already names path. If
// the file cannot be opened, an input file stays closed and reads as empty, an output file is a
// presentation error, and an answer file is reported as _fail.
inline void InStream::bindFile(const std::string& path, TMode mode) {
    bind(std::string(), -1, false, mode, path, false);
    opened_ = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        // testlib takes a directory's size as -1 and refuses it as too large; pipes and
        // devices have no size and are read as they come.
        struct stat status {};
        const bool known = ::fstat(fd, &status) == 0;
        const bool directory = known && S_ISDIR(status.st_mode);
        // Only regular files give a size; anything else gets -1, so pipes and devices pass the
        // size check.
        const long long size = known && S_ISREG(status.st_mode) ? status.st_size : -1;
        // A 200000000-byte file fails here. A directory fails too and is reported with size -1.
        // The descriptor is closed first because quitf does not return.
        if (size > 134217728 || directory) {
            ::close(fd);
            quitf(_pe, "File size exceeds %d bytes, size is %d", 134217728, static_cast<int>(size));
        }
        // Rebinding with the descriptor opens the stream, since bind sets opened_ back to true.
        bind(std::string(), fd, false, mode, path, false);
        return;
    }
    // In _input mode nothing is raised, and the stream stays closed.
    if (mode == _output) quit(_pe, "Output file not found: \"" + path + "\"");
    if (mode == _answer) quit(_fail, "Answer file not found: \"" + path + "\"");
}

inline void InStream::skipBom() {
    // peek_at looks ahead without consuming, so input shorter than three bytes, or starting
    // otherwise, is left untouched.
    if (!opened_ || bytes_.peek_at(0) != 0xEF || bytes_.peek_at(1) != 0xBB || bytes_.peek_at(2) != 0xBF) return;
    for (int i = 0; i < 3; ++i) bytes_.advance();
}

inline std::string InStream::token() {
    // Blanks are skipped before mark_line, so the recorded line is the token's own, not the line
    // where the blanks began.
    if (!strict_) skip_blanks();
    mark_line();
    const int first = peek();
    if (first == end_of_input) quit(_unexpected_eof, "Unexpected end of file - token expected");
    // A strict stream can arrive here on any blank, since nothing was skipped before it.
    if (blank(first)) quit(_pe, "Unexpected white-space - token expected");
    std::string text;
    // At most max_token + 1 bytes are taken, which is enough to tell that a token is too long
    // without holding all of it.
    bytes_.take_token(text, max_token + 1);
    if (text.size() > max_token) {
        quit(_pe, "Length of token exceeds 33554432, token is '" + testlib_subset::shown(text) + "...'");
    }
    return text;
}

inline std::string InStream::readToken() { return token(); }

// The token of a number of `kind`: in a non-strict stream, only blanks left is the end
// ("Unexpected end of file - `expected` expected").
inline std::string InStream::number_token(const char* expected, const char* kind) {
    // seekEof skips blanks, line feeds included, and consumes the end marker. Without this check,
    // token would report "token expected" rather than naming the number's type. A strict stream
    // leaves the end to token.
    if (!strict_ && seekEof()) quit(_unexpected_eof, std::string("Unexpected end of file - ") + expected + " expected");
    std::string text = token();
    // A token containing a NUL byte is refused before parsing, with its own message.
    if (text.find('\0') != std::string::npos) {
        quit(_pe, std::string("Expected ") + kind + ", but \"" + testlib_subset::shown(text) + "\" found (it contains \\0)");
    }
    return text;
}

inline long long InStream::readLong() {
    const std::string text = number_token("int64", "integer");
    long long value = 0;
    // integer_text decides both the syntax and the 64-bit range; any refusal reads "Expected
    // integer".
    if (!testlib_subset::integer_text(text, value)) not_a("integer", text);
    return value;
}

inline int InStream::readInt() {
    const std::string text = number_token("int32", "integer");
    long long value = 0;
    if (!testlib_subset::integer_text(text, value)) not_a("integer", text);
    // "3000000000" parses as a long long but is above INT_MAX, so it fails as Expected int32, but
    // "3000000000" found.
    if (value < INT_MIN || value > INT_MAX) not_a("int32", text);
    return static_cast<int>(value);
}

inline unsigned long long InStream::readUnsignedLong() {
    const std::string text = number_token("int64", "unsigned integer");
    unsigned long long value = 0;
    // unsigned_text decides what counts as an unsigned integer; a refusal names "unsigned
    // integer".
    if (!testlib_subset::unsigned_text(text, value)) not_a("unsigned integer", text);
    return value;
}

inline double InStream::readDouble() {
    const std::string text = number_token("double", "double");
    double value = 0;
    if (!testlib_subset::double_text(text, value)) not_a("double", text);
    return value;
}

// A strict double: the token's form first, then the count of digits after the point, then
// a minus before zero, then the range.
inline double InStream::strict_double(double minv, double maxv, int min_after_point, int max_after_point,
                                      const std::string& name, int index) {
    using testlib_subset::StrictDouble;
    // The form is judged on the token's text before conversion, so the digits after the point are
    // counted as written.
    const std::string text = number_token("double", "strict double");
    const std::string quoted = "\"" + testlib_subset::shown(text) + "\"";
    switch (testlib_subset::strict_double_text(text, min_after_point, max_after_point)) {
        // Every case except ok ends in a call that does not return, so none falls through into the
        // next.
        case StrictDouble::not_strict: not_a("strict double", text);
        case StrictDouble::digits_after_point:
            quit(_pe, "Expected strict double with number of digits after point in range [" +
                          std::to_string(min_after_point) + "," + std::to_string(max_after_point) + "], but " + quoted +
                          " found");
        case StrictDouble::redundant_minus: quit(_pe, "Redundant minus in " + quoted + " found");
        case StrictDouble::ok: break;
    }
    double value = 0;
    // Only a token that passed the form checks reaches conversion; a range message then calls the
    // value "Strict double".
    if (!testlib_subset::double_text(text, value)) not_a("strict double", text);
    return ranged(value, minv, maxv, name, index, "Strict double");
}

inline std::vector<double> InStream::strict_doubles(const char* function, int size, double minv, double maxv,
                                                    int min_after_point, int max_after_point, const std::string& name,
                                                    int indexBase) {
    // Each value is read as element i + indexBase, with one space between values in a strict
    // stream.
    return many<double>(function, size, true, [&](int i) {
        return strict_double(minv, maxv, min_after_point, max_after_point, name, i + indexBase);
    });
}

template <typename T>
T InStream::ranged(T value, T minv, T maxv, const std::string& name, int index, const char* kind) {
    using testlib_subset::text_of;
    // readInt(1, 10, "n") reading 12 fails with a message of the form "Integer parameter [name=n]
    // equals to <value>, violates the range [<min>, <max>]", as a wrong answer.
    if (value < minv || value > maxv) {
        if (kind == nullptr) {
            kind = std::is_floating_point_v<T> ? "Double" : std::is_unsigned_v<T> ? "Unsigned integer" : "Integer";
        }
        std::string bounds;
        // Floating bounds are printed through text_of, integer bounds through readable.
        if constexpr (std::is_floating_point_v<T>) {
            bounds = text_of(minv) + ", " + text_of(maxv);
        } else {
            bounds = testlib_subset::readable(minv) + ", " + testlib_subset::readable(maxv);
        }
        std::string what = std::string(kind) + " ";
        // The message takes one of three forms: an element with an index (named, or "[index=k]"
        // when unnamed), a named parameter, or the bare value.
        if (index >= 0) {
            what += "element " + (name.empty() ? "[index=" + text_of(index) + "]" : name + "[" + text_of(index) + "]") +
                    " equals to " + text_of(value) + ",";
        } else if (!name.empty()) {
            what += "parameter [name=" + name + "] equals to " + text_of(value) + ",";
        } else {
            what += text_of(value);
        }
        quit(_wa, what + " violates the range [" + bounds + "]");
    }
    // Only a strict stream, the validator's inf, records whether the value hit a bound; the
    // overview log later writes these hits under name.
    if (strict_) {
        if constexpr (std::is_floating_point_v<T>) {
            // A double counts as hitting a bound when doubleDelta to that bound is below 1e-12.
            testlib_subset::record_variable(name, doubleDelta(minv, value) < 1e-12, doubleDelta(maxv, value) < 1e-12);
        } else {
            testlib_subset::record_variable(name, value == minv, value == maxv);
        }
    }
    return value;
}

template <typename T, typename Read>
std::vector<T> InStream::many(const char* function, int size, bool spaced, Read read) {
    // A bad size is the calling program's error (_fail), and it is checked before any byte is
    // read.
    if (size < 0) quit(_fail, std::string(function) + ": size should be non-negative.");
    if (size > 100000000) quit(_fail, std::string(function) + ": size should be at most 100000000.");
    std::vector<T> values;
    // Reserving at most 2^20 entries keeps a huge size from allocating up front; the vector grows
    // beyond that as values arrive.
    values.reserve(static_cast<size_t>(std::min(size, 1 << 20)));
    for (int i = 0; i < size; ++i) {
        values.push_back(read(i));
        // In strict mode exactly one space separates values and none follows the last; a
        // non-strict stream relies on each read skipping blanks itself.
        if (strict_ && spaced && i + 1 < size) readSpace();
    }
    return values;
}

template <typename T>
std::vector<T> InStream::numbers(const char* function, int size, T minv, T maxv, const std::string& name,
                                 int indexBase) {
    // Only the branch for T is compiled, so each instantiation has exactly one return.
    return many<T>(function, size, true, [&](int i) {
        if constexpr (std::is_same_v<T, int>) return ranged(readInt(), minv, maxv, name, i + indexBase);
        if constexpr (std::is_same_v<T, long long>) return ranged(readLong(), minv, maxv, name, i + indexBase);
        if constexpr (std::is_same_v<T, unsigned long long>) {
            return ranged(readUnsignedLong(), minv, maxv, name, i + indexBase);
        }
        if constexpr (std::is_same_v<T, double>) return ranged(readDouble(), minv, maxv, name, i + indexBase);
    });
}

template <typename T>
std::vector<T> InStream::unranged(const char* function, int size, bool spaced, int indexBase) {
    (void)indexBase;
    // The index is ignored. Strings are tokens when spaced is set and whole lines otherwise.
    return many<T>(function, size, spaced, [&](int) {
        if constexpr (std::is_same_v<T, int>) return readInt();
        if constexpr (std::is_same_v<T, long long>) return readLong();
        if constexpr (std::is_same_v<T, unsigned long long>) return readUnsignedLong();
        if constexpr (std::is_same_v<T, double>) return readDouble();
        if constexpr (std::is_same_v<T, std::string>) return spaced ? readToken() : readLine();
    });
}

inline std::vector<std::string> InStream::tokens(const char* function, int size, const pattern& p,
                                                 const std::string& name, int indexBase) {
    return many<std::string>(function, size, true, [&](int i) { return matched_token(p, name, i + indexBase); });
}

inline std::vector<std::string> InStream::lines(const char* function, int size, const pattern& p,
                                                const std::string& name, int indexBase) {
    // spaced false means lines are not separated by a space.
    return many<std::string>(function, size, false, [&](int i) { return matched_line(p, name, i + indexBase); });
}

inline std::string InStream::mismatch(const char* kind, const std::string& text, const pattern& p,
                                      const std::string& name, int index) const {
    const std::string quoted = "\"" + testlib_subset::shown(text) + "\"";
    const std::string tail = ", doesn't correspond to pattern \"" + p.src() + "\"";
    if (index < 0) {
        // The unnamed, unindexed form has no comma before "doesn't correspond".
        if (name.empty()) return std::string(kind) + " " + quoted + " doesn't correspond to pattern \"" + p.src() + "\"";
        // " parameter" is added only for kinds starting with 'T'. So readToken("[a-z]+", "s")
        // reading A1 reports a Token parameter [name=s], while a named line reads Line [name=s].
        return std::string(kind) + (kind[0] == 'T' ? " parameter" : "") + " [name=" + name + "] equals to " + quoted + tail;
    }
    if (name.empty()) {
        return std::string(kind) + " element [index=" + std::to_string(index) + "] equals to " + quoted +
               " doesn't correspond to pattern \"" + p.src() + "\"";
    }
    return std::string(kind) + " element " + name + "[" + std::to_string(index) + "] equals to " + quoted + tail;
}

inline std::string InStream::matched_token(const pattern& p, const std::string& name, int index) {
    std::string text = token();
    // A token that does not match the pattern is a wrong answer (_wa).
    if (!p.matches(text)) quit(_wa, mismatch("Token", text, p, name, index));
    return text;
}

inline std::string InStream::matched_line(const pattern& p, const std::string& name, int index) {
    // The line is read, together with its line end, before it is matched.
    std::string text = readLine();
    if (!p.matches(text)) quit(_wa, mismatch("Line", text, p, name, index));
    return text;
}

// The bytes up to a line feed; a CR right before it stays for the line end, any other CR is
// dropped and the byte after it is taken whatever it is (at the end: 0xFF).
inline std::string InStream::readLine() {
    // A closed stream fails at once as a presentation error, rather than returning an empty line.
    if (!opened_) quit(_pe, "Expected line");
    std::string line;
    for (int c = bytes_.peek(); c != '\n' && c != end_of_input; c = bytes_.peek()) {
        if (c == '\r') {
            // A CR right before LF ends the line text, and the pair is left for the line end; a
            // strict stream then refuses it, since its eoln accepts only LF.
            if (bytes_.peek_at(1) == '\n') break;
            bytes_.advance();
            // "a\rb\n" gives "ab": the lone CR is skipped, and the next byte is taken by next()
            // whatever it is.
            c = bytes_.next();
        } else {
            bytes_.advance();
        }
        // mark_line runs once per byte taken, so an empty line leaves the previous mark in place.
        mark_line();
        line += static_cast<char>(c == end_of_input ? 0xFF : c);
    }
    // A strict stream needs a line feed here. A non-strict one accepts CR LF, LF or the end, and
    // ignores eoln's answer, so a last line without a line end is accepted.
    if (strict_) {
        readEoln();
    } else {
        eoln();
    }
    return line;
}

inline char InStream::readChar() {
    // Skips no blanks and does not mark the line; at the end it returns the char 0xFF.
    const int c = opened_ ? bytes_.next() : end_of_input;
    return static_cast<char>(c == end_of_input ? 0xFF : c);
}

inline char InStream::readChar(char c) {
    mark_line();
    const char found = readChar();
    if (found == c) return found;
    // A line feed or CR is shown by its code, #10 or #13; any other byte is shown in quotes.
    const std::string shown = found == '\n' || found == '\r' ? "#" + std::to_string(found) : "'" + std::string(1, found) + "'";
    quit(_pe, "Unexpected character " + shown + ", but '" + std::string(1, c) + "' expected");
}

inline void InStream::readEoln() {
    mark_line();
    if (!eoln()) quit(_pe, "Expected EOLN");
}

inline void InStream::readEof() {
    mark_line();
    if (!eof()) quit(_pe, "Expected EOF");
    // Only inf counts its successful readEof calls, in run().read_eofs.
    if (this == &inf) ++testlib_subset::run().read_eofs;
}

// At the end; a byte 0xFF that standard input takes as the end is consumed.
inline bool InStream::eof() {
    // A closed stream is always at its end.
    if (!opened_) return true;
    if (bytes_.peek() != end_of_input) return false;
    bytes_.next();
    return true;
}

// A line end, consumed: LF, and in a non-strict stream also CR LF and the end of the input.
inline bool InStream::eoln() {
    if (!opened_) return true;
    const int c = bytes_.peek();
    // A strict stream accepts only LF; a non-strict one also accepts CR LF and consumes both
    // bytes.
    if (c == '\n' || (!strict_ && c == '\r' && bytes_.peek_at(1) == '\n')) {
        if (c == '\r') bytes_.advance();
        bytes_.advance();
        return true;
    }
    if (c != end_of_input) return false;
    bytes_.next();  // a byte 0xFF of standard input is consumed
    // At the end, a strict stream reports no line end and a non-strict one reports one.
    return !strict_;
}

inline bool InStream::seekEof() {
    if (!opened_) return true;
    // Line feeds count as blanks here, so a stream with only empty lines left counts as ended.
    skip_blanks();
    return eof();
}

inline bool InStream::seekEoln() {
    if (!opened_) return true;
    while (peek() == ' ' || peek() == '\t') bytes_.advance();
    return eoln();
}

#endif
