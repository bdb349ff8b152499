// Reads the tests through a block buffer (the input is whitespace-separated decimal
// integers), checks each value against the contract as it arrives, and answers test by test.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <istream>
#include <ostream>

#include "horde.h"

namespace {

bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A token as an error message shows it: control and non-ASCII bytes as \xHH, so that a
// message stays one line of plain text whatever the input holds.
std::string printable(std::string_view bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string shown;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7f) {
            shown += ch;
        } else {
            shown += {'\\', 'x', hex[c >> 4], hex[c & 15]};
        }
    }
    return shown;
}

struct Token {
    enum Kind { number, missing, not_a_number, out_of_range } kind;
    int64_t value;     // the number when kind == number
    std::string text;  // the token's first characters when it is not a number in range
};

// The unread input is buffer_[pos_, end_), followed by a NUL that stops every scan. Before a
// number is read, at least `lookahead` bytes are unread unless the input has ended.
class Reader {
public:
    explicit Reader(std::istream& in) : in_(in) { buffer_[0] = '\0'; }

    // The common case: a plain decimal number in the 32-bit range, then white space or the
    // end of the input. Returns false, having consumed at most white space, otherwise.
    [[gnu::always_inline]] bool next_plain(int64_t& out) {
        if (end_ - pos_ < lookahead && !ended_) top_up();
        const char* p = buffer_ + pos_;
        while (is_space(*p)) ++p;
        pos_ = static_cast<size_t>(p - buffer_);
        const bool negative = *p == '-';
        p += negative;
        const char* const digits = p;
        uint64_t value = 0;  // wraps on long digit runs, which the length test rejects
        for (; static_cast<unsigned>(*p - '0') < 10; ++p) value = value * 10 + static_cast<unsigned>(*p - '0');
        const bool at_end = p == buffer_ + end_;
        if (p == digits || p - digits > 10 || !(is_space(*p) || (at_end && ended_))) return false;
        const int64_t signed_value = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
        if (signed_value < INT_MIN || signed_value > INT_MAX) return false;
        out = signed_value;
        pos_ = static_cast<size_t>(p - buffer_);
        return true;
    }

    // Any token, byte by byte: a number, or what is wrong with it.
    Token next() {
        int c = skip_space();
        if (c < 0) return {Token::missing, 0, {}};
        char text[text_limit];
        size_t length = 0;
        bool negative = false;
        bool digits = false;
        bool valid = true;
        uint64_t value = 0;  // saturates above the 32-bit range
        if (c == '+' || c == '-') {
            negative = c == '-';
            text[length++] = static_cast<char>(c);
            c = get();
        }
        for (; c >= 0 && !is_space(c); c = get()) {
            if (length < text_limit) text[length++] = static_cast<char>(c);
            if (c >= '0' && c <= '9') {
                digits = true;
                value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(c - '0'), saturated);
            } else {
                valid = false;
            }
        }
        const int64_t signed_value = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
        if (valid && digits && signed_value >= INT_MIN && signed_value <= INT_MAX) {
            return {Token::number, signed_value, {}};
        }
        std::string shown = printable(std::string_view(text, length));
        if (length == text_limit) shown += "...";
        return {valid && digits ? Token::out_of_range : Token::not_a_number, 0, std::move(shown)};
    }

private:
    static constexpr size_t capacity = 1 << 16;
    static constexpr size_t lookahead = 64;
    static constexpr size_t text_limit = 24;
    static constexpr uint64_t saturated = uint64_t{1} << 40;

    int get() {
        if (pos_ == end_) {
            top_up();
            if (pos_ == end_) return -1;
        }
        return static_cast<unsigned char>(buffer_[pos_++]);
    }

    int skip_space() {
        int c = get();
        while (c >= 0 && is_space(c)) c = get();
        return c;
    }

    // Moves the unread bytes to the front and reads until `lookahead` bytes are unread or
    // the input ends.
    void top_up() {
        std::memmove(buffer_, buffer_ + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
        while (end_ < lookahead && !ended_) {
            const std::streamsize got = in_.rdbuf()->sgetn(buffer_ + end_, static_cast<std::streamsize>(capacity - end_));
            if (got <= 0) ended_ = true;
            end_ += static_cast<size_t>(std::max<std::streamsize>(got, 0));
        }
        buffer_[end_] = '\0';
    }

    std::istream& in_;
    char buffer_[capacity + 1];
    size_t pos_ = 0;
    size_t end_ = 0;
    bool ended_ = false;
};

// A field of a test, named in messages: "H", "n", "hp_3" (index 2), "dmg_1" (index 0).
struct Field {
    const char* name;
    int index = -1;

    std::string text() const { return index < 0 ? name : name + ('_' + std::to_string(index + 1)); }
};

// Reads a number that is not plain, or says what is wrong with the token.
[[gnu::noinline]] bool read_token(Reader& reader, Field field, int64_t& value, std::string& error) {
    const Token token = reader.next();
    switch (token.kind) {
    case Token::number:
        value = token.value;
        return true;
    case Token::missing:
        error = "expected " + field.text() + ", found the end of the input";
        return false;
    case Token::not_a_number:
        error = "expected " + field.text() + ", found '" + token.text + "', which is not a number";
        return false;
    case Token::out_of_range:
        error = field.text() + " = " + token.text + " is outside the 32-bit range";
        return false;
    }
    return false;
}

// Reads one number of the 32-bit range; on a problem returns false and sets `error`.
[[gnu::always_inline]] inline bool read_int(Reader& reader, Field field, int64_t& value, std::string& error) {
    if (reader.next_plain(value)) [[likely]] return true;
    return read_token(reader, field, value, error);
}

// Reads one test into hp and dmg, checking it against the contract; returns what is wrong.
std::optional<std::string> read_test(Reader& reader, int& H, std::vector<int>& hp, std::vector<int>& dmg) {
    std::string error;
    int64_t value = 0;
    if (!read_int(reader, {"H"}, value, error)) return error;
    if (value < 1) return "H = " + std::to_string(value) + " is below 1";
    H = static_cast<int>(value);
    if (!read_int(reader, {"n"}, value, error)) return error;
    if (value < 0) return "n = " + std::to_string(value) + " is negative";
    const int n = static_cast<int>(value);

    // The arrays grow as values arrive, so a large n with missing values costs little memory.
    constexpr int reserve_limit = 1 << 22;
    hp.clear();
    dmg.clear();
    hp.reserve(static_cast<size_t>(std::min(n, reserve_limit)));
    dmg.reserve(static_cast<size_t>(std::min(n, reserve_limit)));
    const int64_t hp_limit = int64_t{INT_MAX} - H + 1;  // keeps H + hp - 1 in the 32-bit range
    for (int i = 0; i < n; ++i) {
        if (!read_int(reader, {"hp", i}, value, error)) return error;
        if (value < 1 || value > hp_limit) [[unlikely]] {
            const std::string field = Field{"hp", i}.text();
            if (value < 1) return field + " = " + std::to_string(value) + " is below 1";
            return "H + " + field + " - 1 exceeds 2147483647";
        }
        hp.push_back(static_cast<int>(value));
    }
    int64_t total = 0;
    for (int i = 0; i < n; ++i) {
        if (!read_int(reader, {"dmg", i}, value, error)) return error;
        total += value;
        if (value < 1 || total > INT_MAX) [[unlikely]] {
            const std::string field = Field{"dmg", i}.text();
            if (value < 1) return field + " = " + std::to_string(value) + " is below 1";
            return "the dmg total exceeds 2147483647 at " + field;
        }
        dmg.push_back(static_cast<int>(value));
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> answer_tests(std::istream& in, std::ostream& out) {
    Reader reader(in);
    std::string error;
    int64_t tests = 0;
    if (!read_int(reader, {"the test count"}, tests, error)) return error;

    std::vector<int> hp, dmg;
    std::string answers;
    for (int64_t t = 0; t < tests; ++t) {
        int H = 0;
        if (auto problem = read_test(reader, H, hp, dmg)) {
            out << answers;
            return "test " + std::to_string(t + 1) + ": " + *problem;
        }
        answers += std::to_string(solve(H, static_cast<int>(hp.size()), hp, dmg));
        answers += '\n';
        if (answers.size() >= (1 << 16)) {
            out << answers;
            answers.clear();
        }
    }
    out << answers;
    return std::nullopt;
}
