// Reads the tests through a block buffer (the input is whitespace-separated decimal
// integers), checks each value against the contract as it arrives, and answers test by test.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <istream>
#include <ostream>

#include "horde.h"

namespace {

struct Token {
    enum Kind { number, missing, not_a_number, out_of_range } kind;
    int64_t value;  // the number when kind == number
    std::string text;  // the token's first characters when it is not a number in range
};

class Reader {
public:
    explicit Reader(std::istream& in) : in_(in) {}

    // The common case: a plain decimal number in the 32-bit range, followed by white space,
    // all inside the buffer. Returns false, having consumed at most white space, otherwise.
    bool next_plain(int& out) {
        while (pos_ < end_ && is_space(static_cast<unsigned char>(buffer_[pos_]))) ++pos_;
        size_t p = pos_;
        const bool negative = p < end_ && buffer_[p] == '-';
        if (negative) ++p;
        const size_t digits = p;
        int64_t value = 0;
        for (; p < end_ && p - digits < 10 && buffer_[p] >= '0' && buffer_[p] <= '9'; ++p) {
            value = value * 10 + (buffer_[p] - '0');
        }
        if (p == digits || p == end_ || !is_space(static_cast<unsigned char>(buffer_[p]))) return false;
        if (negative) value = -value;
        if (value < INT_MIN || value > INT_MAX) return false;
        pos_ = p;
        out = static_cast<int>(value);
        return true;
    }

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
        std::string shown(text, length);
        if (length == text_limit) shown += "...";
        return {valid && digits ? Token::out_of_range : Token::not_a_number, 0, std::move(shown)};
    }

private:
    static constexpr size_t text_limit = 24;
    static constexpr uint64_t saturated = uint64_t{1} << 40;

    static bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    int get() {
        if (pos_ == end_ && !refill()) [[unlikely]] return -1;
        return static_cast<unsigned char>(buffer_[pos_++]);
    }

    int skip_space() {
        int c = get();
        while (c >= 0 && is_space(c)) c = get();
        return c;
    }

    bool refill() {
        pos_ = 0;
        end_ = static_cast<size_t>(in_.rdbuf()->sgetn(buffer_, sizeof buffer_));
        return end_ > 0;
    }

    std::istream& in_;
    char buffer_[1 << 16];
    size_t pos_ = 0;
    size_t end_ = 0;
};

// A field of a test, named in messages: "H", "n", "hp_3" (index 2), "dmg_1" (index 0).
struct Field {
    const char* name;
    int index = -1;

    std::string text() const { return index < 0 ? name : name + ('_' + std::to_string(index + 1)); }
};

// Reads one 32-bit number; on a problem returns false and sets `error` to what is wrong.
bool read_int(Reader& reader, Field field, int& value, std::string& error) {
    if (reader.next_plain(value)) [[likely]] return true;
    const Token token = reader.next();
    switch (token.kind) {
    case Token::number:
        value = static_cast<int>(token.value);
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

// Reads one test into hp and dmg, checking it against the contract; returns what is wrong.
std::optional<std::string> read_test(Reader& reader, int& H, std::vector<int>& hp, std::vector<int>& dmg) {
    std::string error;
    int n = 0;
    if (!read_int(reader, {"H"}, H, error)) return error;
    if (H < 1) return "H = " + std::to_string(H) + " is below 1";
    if (!read_int(reader, {"n"}, n, error)) return error;
    if (n < 0) return "n = " + std::to_string(n) + " is negative";
    // The arrays grow as values arrive, so a large n with missing values costs no memory.
    constexpr int reserve_limit = 1 << 22;
    hp.clear();
    dmg.clear();
    hp.reserve(static_cast<size_t>(std::min(n, reserve_limit)));
    dmg.reserve(static_cast<size_t>(std::min(n, reserve_limit)));
    for (int i = 0; i < n; ++i) {
        const Field field{"hp", i};
        int value = 0;
        if (!read_int(reader, field, value, error)) return error;
        if (value < 1) return field.text() + " = " + std::to_string(value) + " is below 1";
        if (int64_t{H} + value - 1 > INT_MAX) return "H + " + field.text() + " - 1 exceeds 2147483647";
        hp.push_back(value);
    }
    int64_t total = 0;
    for (int i = 0; i < n; ++i) {
        const Field field{"dmg", i};
        int value = 0;
        if (!read_int(reader, field, value, error)) return error;
        if (value < 1) return field.text() + " = " + std::to_string(value) + " is below 1";
        total += value;
        if (total > INT_MAX) return "the dmg total exceeds 2147483647 at " + field.text();
        dmg.push_back(value);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> answer_tests(std::istream& in, std::ostream& out) {
    Reader reader(in);
    std::string error;
    int tests = 0;
    if (!read_int(reader, {"the test count"}, tests, error)) return error;

    std::vector<int> hp, dmg;
    std::string answers;
    for (int t = 0; t < tests; ++t) {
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
