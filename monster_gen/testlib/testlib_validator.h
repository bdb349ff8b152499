// The validator side of the testlib subset (included by testlib.h): registerValidation, the
// strict input stream `inf`, ensure/ensuref/quitf, with testlib 0.9.41's messages byte for
// byte. A validator that reads through these calls gives the same verdict, message and exit
// status with the real header.
//
// `inf` reads standard input byte by byte from a 64 KiB buffer: O(1) per byte, O(token) memory.
// Failures go through testlib_subset::fail, which prints them. Position items ("stdin",
// "line N") are joined with testlib's marker bytes 0x0B and 0x11, which the printing shows
// as parentheses.
//
// Where it differs from testlib, by design:
//   - no double reads (readDouble, readReal, readStrictDouble);
//   - --testMarkupFileName and --testCase/--testCaseFileName are checked as testlib checks
//     them, but no markup and no test case is written;
//   - no Windows line ends (FOR_WINDOWS);
//   - a program that includes the header and never registers is not failed at exit.
//
// Verified by monster_gen/tests/testlib_validator_test.cpp (every message of the
// reference page, positions, markers, bounds, patterns, arguments, overview log) and by
// the validators' end-to-end cases.
#ifndef TESTLIB_SUBSET_VALIDATOR_H
#define TESTLIB_SUBSET_VALIDATOR_H

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#ifdef __GNUC__
// Under GCC and Clang, lets the compiler check a printf-style format string at argument format_at
// against the arguments from first_at on. In member functions the implicit this counts as argument
// 1, so InStream uses (3, 4) and the free functions use (2, 3).
#define TESTLIB_SUBSET_PRINTF(format_at, first_at) __attribute__((format(printf, format_at, first_at)))
#else
// On other compilers the macro expands to nothing, and format arguments go unchecked.
#define TESTLIB_SUBSET_PRINTF(format_at, first_at)
#endif

// Of these verdicts, quit and quitf treat only _fail differently: _fail gives the bare message,
// and every other value gets position items.
enum TResult { _ok = 0, _wa = 1, _pe = 2, _fail = 3, _dirt = 4, _points = 5, _unexpected_eof = 8, _partially = 16 };

namespace testlib_subset {

// Each position item sits between item_open and item_close, and with_item looks for these bytes to
// find an existing pair.
constexpr char item_open = '\x0B';
constexpr char item_close = '\x11';

// Adds a position item to a message: inside its one pair of markers, or as a new pair.
inline std::string with_item(std::string message, const std::string& item) {
    const size_t open = message.find(item_open);
    const size_t close = message.find(item_close);
    // A message holds one pair only when each marker occurs exactly once and the open marker comes
    // first. Stray markers from formatted user text therefore get a fresh pair appended at the
    // end.
    const bool one_pair = std::count(message.begin(), message.end(), item_open) == 1 &&
                          std::count(message.begin(), message.end(), item_close) == 1 && open < close;
    if (!one_pair) return message + " " + item_open + item + item_close;
    // An item already present as text inside the pair is not added again.
    if (message.substr(open + 1, close - open - 1).find(item) == std::string::npos) {
        message.insert(close, ", " + item);
    }
    return message;
}

// testlib's integer token: an optional '-' (not alone), digits without a leading zero, within
// 64 bits.
inline bool integer_text(const std::string& text, long long& value) {
    // The sign counts only when '-' is followed by more bytes. A lone "-" falls through to the
    // digit loop and is rejected there.
    const size_t sign = text.size() > 1 && text[0] == '-' ? 1 : 0;
    // Rejects empty text, text over 20 bytes (the length of "-9223372036854775808") and leading
    // zeros. "0" passes, while "00" and "-0" fail.
    if (text.empty() || text.size() > 20 || (text[sign] == '0' && text.size() > 1)) return false;
    // A negative magnitude may reach 2^63, one more than the positive limit.
    const unsigned long long limit = sign ? 9223372036854775808ULL : 9223372036854775807ULL;
    unsigned long long magnitude = 0;
    for (size_t i = sign; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        // The check runs before the multiply so it can't overflow, since magnitude*10+digit <=
        // limit exactly when magnitude <= (limit-digit)/10. For "9223372036854775808", magnitude
        // 922337203685477580 with digit 8 exceeds (limit-8)/10 = 922337203685477579 and is
        // rejected. Digit 7 would pass.
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    // Negation is done in unsigned arithmetic, so a magnitude of 2^63 turns into LLONG_MIN with no
    // signed overflow.
    value = sign ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return true;
}

// A message over 32000 bytes keeps its first 31944 bytes behind a 56-byte prefix, so the result is
// exactly 32000 bytes.
inline std::string limited(const std::string& message) {
    if (message.size() <= 32000) return message;
    return "message length exceeds 32000, the message is truncated: " + message.substr(0, 31944);
}

// Messages that carry no position go through here, cut to the 32000-byte limit first.
[[noreturn]] inline void fail_limited(const std::string& message) { fail(limited(message)); }

// Formats in two passes. A vsnprintf on a copy of the va_list with a null buffer measures the
// output, then the real call writes into a string one byte longer for the terminator, which is
// popped afterwards.
inline std::string vformat(const char* format, va_list args) {
    va_list copy;
    // The copy is needed because the measuring call consumes its va_list, and the original must
    // stay unused for the second call.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Empty output or an encoding error (negative size) both give an empty string.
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
    // Zero returns early because find_last_not_of('0') on "0" gives npos.
    if (value == 0) return text;
    // Counts trailing zeros. For "-2000000000" (11 bytes, last nonzero at index 1) that is 11-1-1
    // = 9.
    const size_t zeros = text.size() - 1 - text.find_last_not_of('0');
    // Fewer than 7 trailing zeros stay decimal, so 1000000 prints as is.
    if (zeros < 7) return text;
    const std::string mantissa = text.substr(0, text.size() - zeros);
    const std::string power = "10^" + std::to_string(zeros);
    // 10000000 has mantissa "1" and prints as "10^7". -2000000000 has mantissa "-2" and prints as
    // "-2*10^9".
    if (mantissa == "1") return power;
    if (mantissa == "-1") return "-" + power;
    return mantissa + "*" + power;
}

// The run's validator state: arguments, the end-of-run checks, the overview log.
struct ValidatorRun {
    // Set by registerValidation, so the exit handler is registered only once however often it is
    // called.
    bool registered = false;
    // Set only by registerValidation(argc, argv). Validator::testset and group fail without it.
    bool with_arguments = false;
    bool finished = false;  // readEof passed
    // Set by disableFinalizeGuard. The exit handler then skips the readEof check but still writes
    // the log.
    bool guard_disabled = false;
    // The testset defaults to "tests" and the group stays empty unless --group gives one.
    std::string testset = "tests", group;
    // Taken from --testOverviewLogFileName. Empty means no log, and "stdout" or "stderr" name
    // those streams instead of files.
    std::string overview_file;
    // A value of -1 means no test case. setTestCase sets it, and positioned then puts "test case
    // k" before "stdin".
    int test_case = -1;
    // Whether a named read ever equalled its lower or upper bound.
    struct Hits {
        bool min = false, max = false;
    };
    // Keyed by name with a leading or trailing '~' stripped. Because it is a std::map, the log
    // lists names in sorted order.
    std::map<std::string, Hits> variables;
    // The entry of the last name recorded (nullptr: not recorded), as reads repeat names.
    std::string last_name;
    // A pointer into variables, which stays valid because std::map insertions never move existing
    // elements. It is nullptr when the last name was rejected.
    Hits* last_hits = nullptr;
    // A feature declared by addFeature starts false and becomes true after feature(name).
    std::map<std::string, bool> features;
};

// A function-local static, created on first use and shared by every caller in the program.
inline ValidatorRun& run() {
    static ValidatorRun state;
    return state;
}

// Records a named range read that passed, for the overview log.
inline void record_variable(const std::string& name, bool min_hit, bool max_hit) {
    // Reads without a name are never logged.
    if (name.empty()) return;
    ValidatorRun& state = run();
    // A name different from the last one is resolved to a map key again. A repeat reuses
    // last_hits, including a nullptr from a rejected name.
    if (name != state.last_name || state.variables.empty()) {
        state.last_name = name;
        state.last_hits = nullptr;
        std::string key = name;
        // "~n" and "n~" both log under "n". The tilde still counts as a hit on that side (see the
        // two lines at the end).
        if (key[0] == '~') key.erase(0, 1);
        if (!key.empty() && key.back() == '~') key.pop_back();
        for (const char c : key) {
            // Names containing a digit, or any byte below 0x20 as signed char (control bytes and
            // every byte from 0x80 up), are not logged.
            if ((c >= '0' && c <= '9') || static_cast<signed char>(c) < 0x20) return;
        }
        state.last_hits = &state.variables[key];
    }
    if (state.last_hits == nullptr) return;
    // Hits only accumulate, so one read at the bound marks it for the rest of the run.
    state.last_hits->min = state.last_hits->min || min_hit || name[0] == '~';
    state.last_hits->max = state.last_hits->max || max_hit || name.back() == '~';
}

// Writes one line per variable, such as "\"n\": min-value-hit" when only the lower bound was hit,
// followed by one "feature" line per declared feature.
inline std::string overview_log() {
    std::string text;
    for (const auto& [name, hits] : run().variables) {
        text += "\"" + name + "\":";
        if (hits.min) text += " min-value-hit";
        if (hits.max) text += " max-value-hit";
        text += "\n";
    }
    for (const auto& [name, hit] : run().features) text += "feature \"" + name + "\":" + (hit ? " hit\n" : "\n");
    return text;
}

// Does nothing when no log file was named.
inline void write_overview_log() {
    const std::string& file = run().overview_file;
    if (file.empty()) return;
    const std::string text = overview_log();
    if (file == "stdout") {
        // Flushed so the log reaches standard output before the process exits.
        std::cout << text << std::flush;
    } else if (file == "stderr") {
        std::cerr << text;
    } else {
        // Opened in binary mode so each "\n" is written unchanged.
        std::ofstream out(file, std::ios::binary);
        // A file that can't be opened or written fails the run.
        if (!out || !(out << text)) fail("Validator::writeTestOverviewLog: can't write test overview log to (" + file + ")");
    }
}

// Runs at exit: a validator must have passed readEof.
inline void finalize_validator() {
    if (run_ending) return;  // a failure is already ending the run
    // Set before the checks, so this handler does its work once.
    run_ending = true;
    // The readEof check comes before the log, so a run that never reached readEof writes no
    // overview log.
    if (!run().finished && !run().guard_disabled) fail("Validator must end with readEof call.");
    write_overview_log();
}

// One pattern atom: a set of bytes and how often it may repeat.
struct PatternAtom {
    // One flag per byte value, indexed as unsigned char.
    std::vector<bool> bytes = std::vector<bool>(256, false);
    // By default an atom matches exactly once. '?', '*', '+' and "{n,m}" change the bounds, and
    // INT_MAX stands for no upper limit.
    int least = 1, most = 1;
};

// testlib's token and line patterns: alternatives of atoms, each atom greedy, no backtracking.
class Pattern {
public:
    explicit Pattern(const std::string& text) : text_(text) {
        std::string s;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 1 < text.size()) {
                s += text.substr(i, 2);
                ++i;
            } else if (text[i] != ' ') {
                s += text[i];
            }
        }
        alternatives_ = parse(s);
    }

    // Each alternative is tried on its own, and the pattern matches if any one consumes the whole
    // string.
    bool matches(const std::string& s) const {
        for (const std::vector<PatternAtom>& atoms : alternatives_) {
            if (match_atoms(atoms, s)) return true;
        }
        return false;
    }

    const std::string& src() const { return text_; }

private:
    // The quoted part is the whole branch or pattern being parsed, not the exact atom at fault.
    [[noreturn]] static void illegal(const std::string& part) {
        fail("pattern: Illegal pattern (or part) \"" + part + "\"");
    }

    // Splits at top-level '|'; a trailing group "(...)" holds alternatives that each
    // continue the prefix before it.
    static std::vector<std::vector<PatternAtom>> parse(const std::string& s) {
        std::vector<std::vector<PatternAtom>> result;
        for (const std::string& branch : split_top(s)) {
            // Example: "a(b|c)" has its group at index 1, ending at the branch's last byte. The
            // prefix "a" is parsed, the inner "b|c" becomes [b] and [c], and the result is [a,b]
            // and [a,c]. Nested groups recurse the same way.
            const size_t open = find_paren(branch, 0, '(');
            if (open == std::string::npos) {
                result.push_back(atoms_of(branch, branch));
                continue;
            }
            // A group must close at the very end of its branch, so "(a)b" is illegal.
            if (find_paren(branch, open, ')') != branch.size() - 1) illegal(branch);
            const std::vector<PatternAtom> prefix = atoms_of(branch.substr(0, open), branch);
            for (std::vector<PatternAtom> tail : parse(branch.substr(open + 1, branch.size() - open - 2))) {
                tail.insert(tail.begin(), prefix.begin(), prefix.end());
                result.push_back(std::move(tail));
            }
        }
        return result;
    }

    static std::vector<std::string> split_top(const std::string& s) {
        // Starts with one empty part, so an empty pattern yields one empty alternative that
        // matches only the empty string.
        std::vector<std::string> parts(1);
        int depth = 0;
        bool in_set = false;
        for (size_t i = 0; i < s.size(); ++i) {
            const char c = s[i];
            // An escape pair is copied whole, so "\|" does not split.
            if (c == '\\' && i + 1 < s.size()) {
                parts.back() += s.substr(i++, 2);
                continue;
            }
            // Inside [...] every byte is literal up to ']', so "[|]" does not split.
            if (in_set) {
                in_set = c != ']';
            } else if (c == '[') {
                in_set = true;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')') {
                // An unmatched ')' is illegal.
                if (--depth < 0) illegal(s);
            } else if (c == '|' && depth == 0) {
                parts.emplace_back();
                continue;
            }
            parts.back() += c;
        }
        // A '(' or '[' left open at the end is illegal.
        if (depth != 0 || in_set) illegal(s);
        return parts;
    }

    // The first unescaped '(' outside a set from `from` on (target '('), or the ')' that
    // closes the '(' at `from` (target ')'); npos when there is none.
    static size_t find_paren(const std::string& s, size_t from, char target) {
        // In ')' mode the '(' at `from` raises depth to 1, and the ')' that brings it back to 0 is
        // the one returned.
        int depth = 0;
        bool in_set = false;
        for (size_t i = from; i < s.size(); ++i) {
            if (s[i] == '\\') {
                // Skips the escaped byte, so "\(" and "\)" never count.
                ++i;
            } else if (in_set) {
                in_set = s[i] != ']';
            } else if (s[i] == '[') {
                in_set = true;
            } else if (s[i] == '(') {
                if (target == '(') return i;
                ++depth;
            } else if (s[i] == ')' && --depth == 0) {
                return i;
            }
        }
        return std::string::npos;
    }

    static int number(const std::string& s, size_t& i, const std::string& whole) {
        // A brace must hold at least one digit, so "{}" and "{,3}" are illegal.
        if (i >= s.size() || s[i] < '0' || s[i] > '9') illegal(whole);
        long long value = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            value = value * 10 + (s[i++] - '0');
            // Values over 10^9 are illegal, which keeps the count inside int.
            if (value > 1000000000) illegal(whole);
        }
        return static_cast<int>(value);
    }

    static std::vector<PatternAtom> atoms_of(const std::string& s, const std::string& whole) {
        std::vector<PatternAtom> atoms;
        size_t i = 0;
        while (i < s.size()) {
            PatternAtom atom;
            if (s[i] == '[') {
                ++i;
                // A '^' right after '[' makes the set its complement, applied after the bytes are
                // collected.
                bool complement = i < s.size() && s[i] == '^';
                if (complement) ++i;
                // The escape flag makes an escaped '-' a literal byte rather than a range.
                std::vector<std::pair<unsigned char, bool>> chars;  // a byte, and whether it was escaped
                while (i < s.size() && s[i] != ']') {
                    const bool escaped = s[i] == '\\' && i + 1 < s.size();
                    if (escaped) ++i;
                    chars.emplace_back(static_cast<unsigned char>(s[i++]), escaped);
                }
                // A '[' without a closing ']' is illegal.
                if (i == s.size()) illegal(whole);
                ++i;
                for (size_t k = 0; k < chars.size(); ++k) {
                    // A range needs a byte, an unescaped '-' and a byte. "[a-c]" sets a, b and c.
                    // In "[a-]" the '-' has no byte after it, so it is literal.
                    if (k + 2 < chars.size() && chars[k + 1] == std::pair<unsigned char, bool>('-', false)) {
                        // A reversed range such as "[z-a]" is illegal.
                        if (chars[k].first > chars[k + 2].first) illegal(whole);
                        for (int c = chars[k].first; c <= chars[k + 2].first; ++c) atom.bytes[static_cast<size_t>(c)] = true;
                        k += 2;
                    } else {
                        atom.bytes[chars[k].first] = true;
                    }
                }
                // The complement covers all 256 byte values.
                if (complement) atom.bytes.flip();
            } else {
                // These bytes can't start an atom unescaped, so "a**" fails at its second '*'. Any
                // other byte, '.' included, matches only itself.
                if (std::strchr("]{}?*+)|", s[i]) != nullptr) illegal(whole);
                // A backslash makes the next byte literal. A backslash as the last byte is itself
                // a literal atom.
                if (s[i] == '\\' && i + 1 < s.size()) ++i;
                atom.bytes[static_cast<unsigned char>(s[i++])] = true;
            }
            // At most one quantifier follows an atom.
            if (i < s.size()) {
                if (s[i] == '?') {
                    atom.least = 0, ++i;
                } else if (s[i] == '*') {
                    atom.least = 0, atom.most = INT_MAX, ++i;
                } else if (s[i] == '+') {
                    atom.most = INT_MAX, ++i;
                } else if (s[i] == '{') {
                    ++i;
                    // "{n}" means exactly n, "{n,m}" means n to m, and "{m,n}" with m > n is
                    // illegal.
                    atom.least = atom.most = number(s, i, whole);
                    if (i < s.size() && s[i] == ',') {
                        ++i;
                        atom.most = number(s, i, whole);
                    }
                    if (i >= s.size() || s[i] != '}' || atom.least > atom.most) illegal(whole);
                    ++i;
                }
            }
            atoms.push_back(std::move(atom));
        }
        return atoms;
    }

    // Each atom takes as many bytes as it can and never gives any back. "[a-z]*a" therefore fails
    // on "ba", because the first atom eats both bytes.
    static bool match_atoms(const std::vector<PatternAtom>& atoms, const std::string& s) {
        size_t at = 0;
        for (const PatternAtom& atom : atoms) {
            int taken = 0;
            while (taken < atom.most && at < s.size() && atom.bytes[static_cast<unsigned char>(s[at])]) {
                ++taken;
                ++at;
            }
            // Fewer than `least` bytes fails the alternative.
            if (taken < atom.least) return false;
        }
        // Any bytes left after the last atom fail the match.
        return at == s.size();
    }

    std::string text_;
    std::vector<std::vector<PatternAtom>> alternatives_;
};

}  // namespace testlib_subset

using pattern = testlib_subset::Pattern;

// The strict input stream of a validator: standard input, read byte by byte, nothing skipped.
class InStream {
public:
    // Reads from standard input (what registerValidation binds).
    void bindStdin() { reset(std::string(), 0); }

    // Reads the given bytes instead (for tests of the subset itself).
    void bindText(const std::string& text) { reset(text, -1); }

    // Token reads.
    std::string readToken() { return start(), token(); }
    // Same as readToken.
    std::string readWord() { return readToken(); }
    // An index of -1 marks a single read, which changes the form of the mismatch message.
    std::string readToken(const pattern& p, const std::string& name = "") { return matched_token(p, name, -1); }
    std::string readWord(const pattern& p, const std::string& name = "") { return readToken(p, name); }
    // The string and char* overloads compile the pattern again on every call.
    std::string readToken(const std::string& p, const std::string& name = "") { return readToken(pattern(p), name); }
    std::string readWord(const std::string& p, const std::string& name = "") { return readToken(pattern(p), name); }
    std::string readToken(const char* p, const std::string& name = "") { return readToken(pattern(p), name); }
    std::string readWord(const char* p, const std::string& name = "") { return readToken(pattern(p), name); }

    // Exactly one space separates tokens, with none before the first or after the last. Indices in
    // messages are i + indexBase, so the first element is "[index=1]" by default.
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
    // Same as readInt.
    int readInteger() { return readInt(); }
    // The value is read and converted before the range check, so a malformed token fails with
    // "Expected ..." before any range message.
    int readInt(int minv, int maxv, const std::string& name = "") { return ranged(readInt(), minv, maxv, name, -1); }
    int readInteger(int minv, int maxv, const std::string& name = "") { return readInt(minv, maxv, name); }
    long long readLong() { return start(), int64(token()); }
    long long readLong(long long minv, long long maxv, const std::string& name = "") {
        return ranged(readLong(), minv, maxv, name, -1);
    }
    // The unsigned overload forwards to readUnsignedLong, so its range messages say "Unsigned
    // integer".
    unsigned long long readLong(unsigned long long minv, unsigned long long maxv, const std::string& name = "") {
        return readUnsignedLong(minv, maxv, name);
    }
    // Accepts digits only, with no sign.
    unsigned long long readUnsignedLong() { return start(), uint64(token()); }
    unsigned long long readUnsignedLong(unsigned long long minv, unsigned long long maxv, const std::string& name = "") {
        return ranged(readUnsignedLong(), minv, maxv, name, -1);
    }

    // Range messages name each element by i + indexBase.
    std::vector<int> readInts(int size, int minv, int maxv, const std::string& name = "", int indexBase = 1) {
        return many("readInts", size, [&](int i) { return ranged(readInt(), minv, maxv, name, i + indexBase); });
    }
    // indexBase is unused because these reads have no bounds to report.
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
        // start() runs before the loop, so a failure names the line the read began on.
        start();
        std::string line;
        for (int c = peek(); c != end_of_input && c != '\n'; c = peek()) {
            // A CR directly before an LF stops the line without being consumed, so readEoln then
            // meets the CR and fails with "Expected EOLN". A lone CR elsewhere is consumed but
            // left out of the line.
            if (c == '\r' && byte_after() == '\n') break;
            advance();
            if (c != '\r') line += static_cast<char>(c);
        }
        // A last line without an LF fails here at end of input.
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
        // Lines are separated only by their own LFs.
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
        // At end of input this returns the byte 0xFF and consumes nothing instead of failing.
        if (c == end_of_input) return static_cast<char>(0xFF);
        advance();
        return static_cast<char>(c);
    }
    char readChar(char expected) {
        start();
        const int c = peek();
        // The expected byte is compared as unsigned. end_of_input (-1) never matches, so end of
        // input always fails here.
        if (c != static_cast<unsigned char>(expected)) {
            std::string found;
            // LF and CR are shown as "#10" and "#13". End of input is shown as the byte 0xFF in
            // quotes.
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
        // Only LF ends a line.
        if (peek() != '\n') fail_here("Expected EOLN");
        advance();
    }
    void readEof() {
        start();
        // Nothing is consumed. Passing sets `finished`, which the exit handler checks.
        if (peek() != end_of_input) fail_here("Expected EOF");
        testlib_subset::run().finished = true;
    }
    // Unlike the read calls it does not call start(), so it leaves the line that failures report
    // unchanged.
    bool eof() { return peek() == end_of_input; }
    bool eoln() {
        // Consumes the LF only when one is there.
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
        // The message is formatted only when the condition fails.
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
        // A _fail verdict is reported without position items. Every other verdict gets them
        // through fail_here.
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
        // Before any read has started there is no line item.
        if (read_started_) text = testlib_subset::with_item(text, "line " + std::to_string(last_line_));
        return testlib_subset::limited(text);
    }

    [[noreturn]] void fail_here(const std::string& message) const { testlib_subset::fail(positioned(message)); }

private:
    // peek() also returns this for a 0xFF byte, so such a byte ends reading just as the end of
    // input does.
    static constexpr int end_of_input = -1;
    // Tokens are capped at 33554432 bytes (2^25).
    static constexpr size_t max_token = 33554432;

    static bool blank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    void reset(const std::string& text, int fd) {
        // For bindText, buffer_ holds the whole input, and fd -1 keeps refill from ever reading.
        buffer_ = text;
        pos_ = 0;
        fd_ = fd;
        // Both line counters restart at 1, and read_started_ is cleared so failures before the
        // first read omit the line item.
        line_ = last_line_ = 1;
        read_started_ = false;
    }

    // The next byte; end_of_input at the end of input and at a byte 0xFF.
    int peek() {
        // Reads more only when the buffer is used up. A plain refill replaces the buffer and
        // resets pos_ to 0.
        if (pos_ == buffer_.size() && !refill()) return end_of_input;
        const unsigned char c = static_cast<unsigned char>(buffer_[pos_]);
        return c == 0xFF ? end_of_input : c;
    }

    int byte_after() {
        // Precondition: pos_ points at a byte that peek() returned. When that byte is the last one
        // buffered, the consumed prefix is dropped so the byte sits at index 0, and the next chunk
        // is appended behind it.
        if (pos_ + 1 == buffer_.size()) {
            buffer_.erase(0, pos_);
            pos_ = 0;
            if (!refill(true)) return end_of_input;
        }
        const unsigned char c = static_cast<unsigned char>(buffer_[pos_ + 1]);
        return c == 0xFF ? end_of_input : c;
    }

    void advance() {
        // Precondition: peek() returned a byte. line_ counts the LFs consumed, plus one.
        if (buffer_[pos_++] == '\n') ++line_;
    }

    // Reads more of standard input; `keep` appends instead of replacing the consumed buffer.
    bool refill(bool keep = false) {
        // fd_ is negative for bound text and after input has ended, and then nothing more is read.
        if (fd_ < 0) return false;
        const size_t kept = keep ? buffer_.size() : 0;
        buffer_.resize(kept + 65536);
        ssize_t got;
        do {
            got = ::read(fd_, buffer_.data() + kept, 65536);
        } while (got < 0 && errno == EINTR);
        // The buffer is shrunk back to the bytes actually read, which is none on end or error.
        buffer_.resize(kept + static_cast<size_t>(got > 0 ? got : 0));
        if (!keep) pos_ = 0;
        // End of input or a read error closes the stream for good, and later refills return false
        // without reading.
        if (got <= 0) fd_ = -1;
        return got > 0;
    }

    // Every read call starts here: its failures name the line it started on.
    void start() {
        read_started_ = true;
        // last_line_ is the line that positioned() reports for this read's failures.
        last_line_ = line_;
    }

    std::string token() {
        // A token must start at the current byte, and no whitespace is skipped before it.
        const int first = peek();
        if (first == end_of_input) fail_here("Unexpected end of file - token expected");
        if (blank(first)) fail_here("Unexpected white-space - token expected");
        std::string text;
        // Whole runs of token bytes from the buffer at a time; a token has no LF to count.
        while (peek() != end_of_input) {
            size_t end = pos_;
            // Scans only the buffered bytes. Whitespace and 0xFF end the token.
            while (end < buffer_.size() && !blank(static_cast<unsigned char>(buffer_[end])) &&
                   static_cast<unsigned char>(buffer_[end]) != 0xFF) {
                ++end;
            }
            // At the cap, the token is filled to exactly max_token bytes for the message before
            // failing.
            if (text.size() + (end - pos_) > max_token) {
                text.append(buffer_, pos_, max_token - text.size());
                fail_here("Length of token exceeds 33554432, token is '" + testlib_subset::shown(text) + "...'");
            }
            text.append(buffer_, pos_, end - pos_);
            pos_ = end;
            // Stopping before the buffer's end means a delimiter was found. Otherwise the buffer
            // ran out, and the loop's peek() refills and continues the token.
            if (end < buffer_.size()) break;
        }
        return text;
    }

    [[noreturn]] void not_integer(const std::string& text, const char* kind) const {
        fail_here(std::string("Expected ") + kind + ", but \"" + testlib_subset::shown(text) + "\" found");
    }

    long long int64(const std::string& text) const {
        // A NUL byte inside the token gets its own message.
        if (text.find('\0') != std::string::npos) {
            fail_here("Expected integer, but \"" + testlib_subset::shown(text) + "\" found (it contains \\0)");
        }
        long long value = 0;
        if (!testlib_subset::integer_text(text, value)) not_integer(text, "integer");
        return value;
    }

    int int32(const std::string& text) const {
        const long long value = int64(text);
        // Parsing as 64-bit first means "3000000000" fails as "int32", while a token beyond 64
        // bits fails as "integer".
        if (value < INT_MIN || value > INT_MAX) not_integer(text, "int32");
        return static_cast<int>(value);
    }

    unsigned long long uint64(const std::string& text) const {
        // No sign is allowed, so "-1" fails. Leading zeros are rejected, and 20 digits is the most
        // accepted.
        if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos ||
            (text[0] == '0' && text != "0")) {
            not_integer(text, "unsigned integer");
        }
        unsigned long long value = 0;
        for (const char c : text) {
            const unsigned digit = static_cast<unsigned>(c - '0');
            // Overflow is checked before the multiply, so "18446744073709551616" is rejected.
            if (value > (ULLONG_MAX - digit) / 10) not_integer(text, "unsigned integer");
            value = value * 10 + digit;
        }
        return value;
    }

    // Checks a value against [minv, maxv]; `index` < 0 for a single value.
    template <typename T>
    T ranged(T value, T minv, T maxv, const std::string& name, int index) const {
        // Messages take three forms: "Integer 11 violates the range [1, 10]" for unnamed reads,
        // "Integer parameter [name=n] equals to 11, violates ..." for named ones, and "Integer
        // element a[3] equals to 11, violates ..." for elements.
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
        // Only values inside the range are recorded, with hit flags for equality with either
        // bound.
        testlib_subset::record_variable(name, value == minv, value == maxv);
        return value;
    }

    static void check_size(const char* function, int size) {
        // Sizes must lie in [0, 100000000], and these failures carry no position items.
        if (size < 0) testlib_subset::fail(std::string(function) + ": size should be non-negative.");
        if (size > 100000000) testlib_subset::fail(std::string(function) + ": size should be at most 100000000.");
    }

    // `size` values with one space between them.
    template <typename Read>
    auto many(const char* function, int size, Read read) -> std::vector<decltype(read(0))> {
        check_size(function, size);
        std::vector<decltype(read(0))> values;
        // The reservation is capped at 2^20 elements, so a huge size doesn't allocate memory
        // before the reads themselves fail.
        values.reserve(static_cast<size_t>(std::min(size, 1 << 20)));
        for (int i = 0; i < size; ++i) {
            if (i > 0) readSpace();
            values.push_back(read(i));
        }
        return values;
    }

    std::string mismatch(const char* kind, const std::string& text, const pattern& p, const std::string& name,
                         int index) const {
        // Unnamed forms put no comma before "doesn't correspond", while named forms do (through
        // tail).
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
        // "Token parameter" is used only for a named single read. Elements and unnamed reads say
        // "Token".
        if (!p.matches(text)) fail_here(mismatch(index < 0 && !name.empty() ? "Token parameter" : "Token", text, p, name, index));
        return text;
    }

    std::string matched_line(const pattern& p, const std::string& name, int index) {
        // readLine consumes the LF before the match, and a mismatch reports the line where the
        // read began.
        std::string text = readLine();
        if (!p.matches(text)) fail_here(mismatch("Line", text, p, name, index));
        return text;
    }

    // Holds the current chunk of input, with pos_ at the next unread byte.
    std::string buffer_;
    size_t pos_ = 0;
    int fd_ = -1;
    // line_ is the line of the next byte. last_line_ is the line where the current read began.
    int line_ = 1;
    int last_line_ = 1;
    bool read_started_ = false;
};

// An inline variable, so there is one stream across all translation units. Until a bind it has no
// fd and an empty buffer, so every read sees end of input.
inline InStream inf;

// The validator's view of its arguments.
struct Validator {
    // Fails unless registration came with argc and argv.
    std::string testset() const {
        if (!testlib_subset::run().with_arguments) {
            testlib_subset::fail("Validator should be initialized with registerValidation(argc, argv) instead of "
                                 "registerValidation() to support validator.testset()");
        }
        return testlib_subset::run().testset;
    }
    std::string group() const {
        if (!testlib_subset::run().with_arguments) {
            testlib_subset::fail("Validator should be initialized with registerValidation(argc, argv) instead of "
                                 "registerValidation() to support validator.group()");
        }
        return testlib_subset::run().group;
    }
};

inline Validator validator;

inline void registerValidation() {
#ifdef __FAST_MATH__
    // Built with -ffast-math, every registration fails at once.
    testlib_subset::fail("Function __testlib_isNaN is not working correctly: possible reason is '-ffast-math'");
#endif
    testlib_subset::ValidatorRun& state = testlib_subset::run();
    // atexit runs only on the first registration, so the exit check runs once.
    if (!state.registered) std::atexit(testlib_subset::finalize_validator);
    state.registered = true;
    // Each call rebinds standard input and resets the position counters.
    inf.bindStdin();
}

inline void registerValidation(int argc, char* argv[]) {
    registerValidation();
    testlib_subset::ValidatorRun& state = testlib_subset::run();
    state.with_arguments = true;
    const std::string usage =
        "Validator must be run with the following arguments: [--testset testset] [--group group] "
        "[--testOverviewLogFileName fileName] [--testMarkupFileName fileName] [--testCase testCase] "
        "[--testCaseFileName fileName]";
    // The first pass handles only --testset and --group, so their checks run before those of the
    // other options.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--testset") {
            // --testset needs a non-empty value, while --group accepts an empty one.
            if (i + 1 == argc || argv[i + 1][0] == '\0') {
                testlib_subset::fail("Expected non-empty testset after --testset command line parameter");
            }
            state.testset = argv[++i];
        } else if (arg == "--group") {
            if (i + 1 == argc) testlib_subset::fail("Expected group after --group command line parameter");
            state.group = argv[++i];
        }
    }
    // The second pass skips the testset and group values and ignores unknown arguments. A missing
    // value after a file or test-case option fails with the usage text.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--testset" || arg == "--group") {
            ++i;
        } else if (arg == "--testOverviewLogFileName" || arg == "--testMarkupFileName" || arg == "--testCase" ||
                   arg == "--testCaseFileName") {
            if (i + 1 == argc) testlib_subset::fail(usage);
            const std::string value = argv[++i];
            if (arg == "--testOverviewLogFileName") state.overview_file = value;
            // Only the test case value is checked. The markup and test-case file names are
            // consumed and not used.
            if (arg == "--testCase") {
                long long k = 0;
                if (value.find('\0') != std::string::npos || !testlib_subset::integer_text(value, k)) {
                    // Goes through inf.positioned, so the message gains a "stdin" item. No read
                    // has started yet, so there is no line item.
                    testlib_subset::fail(inf.positioned("Expected integer, but \"" + testlib_subset::shown(value) + "\" found"));
                }
                // k must be at least 1 and below 1073741823.
                if (k < 1 || k >= 1073741823) {
                    testlib_subset::fail("Argument testCase should be between 1 and 1073741823, but " + value + " found");
                }
            }
        }
    }
}

// Later failures of `inf` name test case k (before "stdin").
inline void setTestCase(int testCase) { testlib_subset::run().test_case = testCase; }
// -1 removes the test case item from later messages.
inline void unsetTestCase() { testlib_subset::run().test_case = -1; }

// After this, the exit handler no longer fails a run that never reached readEof.
inline void disableFinalizeGuard() { testlib_subset::run().guard_disabled = true; }

// emplace keeps an existing entry, so declaring a feature again doesn't reset a hit.
inline void addFeature(const std::string& name) { testlib_subset::run().features.emplace(name, false); }
inline void feature(const std::string& name) {
    const auto found = testlib_subset::run().features.find(name);
    // Names not declared with addFeature are ignored.
    if (found != testlib_subset::run().features.end()) found->second = true;
}

// Unlike inf.ensuref, this adds no position items.
TESTLIB_SUBSET_PRINTF(2, 3) inline void ensuref(bool condition, const char* format, ...) {
    if (condition) return;
    va_list args;
    va_start(args, format);
    const std::string message = testlib_subset::vformat(format, args);
    va_end(args);
    testlib_subset::fail_limited(message);
}

inline void __testlib_ensure(bool condition, const std::string& message) {
    if (!condition) testlib_subset::fail_limited(message);
}
// Stringizes the condition, so ensure(n > 0) fails with: Condition failed: "n > 0".
#define ensure(cond) __testlib_ensure((cond), "Condition failed: \"" #cond "\"")

[[noreturn]] inline void quit(TResult verdict, const std::string& message) {
    if (verdict == _fail) testlib_subset::fail_limited(message);
    // Any other verdict goes through with_item with an empty item. A message without exactly one
    // marker pair gains an empty pair, and a message with one pair is left as it is.
    testlib_subset::fail_limited(testlib_subset::with_item(message, ""));
}

[[noreturn]] TESTLIB_SUBSET_PRINTF(2, 3) inline void quitf(TResult verdict, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = testlib_subset::vformat(format, args);
    va_end(args);
    // Uses the free quit, so failures carry no stream position.
    quit(verdict, message);
}

#endif
