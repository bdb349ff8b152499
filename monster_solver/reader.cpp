// Reads the tests through a block buffer (the input is whitespace-separated decimal
// integers), checks each value against the contract as it arrives, and answers test by test.
#include <climits>
#include <cstdint>
#include <istream>
#include <ostream>

#include "horde.h"

namespace {

struct Token {
    enum Kind { number, missing, not_a_number, out_of_range } kind;
    int64_t value;      // the number when kind == number
    std::string text;   // the token's first characters, for messages
};

class Reader {
public:
    explicit Reader(std::istream& in) : in_(in) {}

    Token next() {
        int c = skip_space();
        if (c < 0) return {Token::missing, 0, {}};
        std::string text;
        bool negative = false;
        bool digits = false;
        bool valid = true;
        uint64_t value = 0;  // saturates just above the 32-bit range
        if (c == '+' || c == '-') {
            negative = c == '-';
            text.push_back(static_cast<char>(c));
            c = get();
        }
        for (; c >= 0 && !is_space(c); c = get()) {
            if (text.size() < text_limit) text.push_back(static_cast<char>(c));
            if (c >= '0' && c <= '9') {
                digits = true;
                value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(c - '0'), saturated);
            } else {
                valid = false;
            }
        }
        if (text.size() == text_limit) text += "...";
        if (!valid || !digits) return {Token::not_a_number, 0, std::move(text)};
        const int64_t signed_value = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
        if (signed_value < INT_MIN || signed_value > INT_MAX) return {Token::out_of_range, 0, std::move(text)};
        return {Token::number, signed_value, std::move(text)};
    }

private:
    static constexpr size_t text_limit = 24;
    static constexpr uint64_t saturated = uint64_t{1} << 40;

    static bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    int get() {
        if (pos_ == end_ && !refill()) return -1;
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

// Reads one 32-bit number; on a problem returns false and sets `error` to what is wrong,
// the field named `field`.
bool read_int(Reader& reader, const std::string& field, int& value, std::string& error) {
    const Token token = reader.next();
    switch (token.kind) {
    case Token::number:
        value = static_cast<int>(token.value);
        return true;
    case Token::missing:
        error = "expected " + field + ", found the end of the input";
        return false;
    case Token::not_a_number:
        error = "expected " + field + ", found '" + token.text + "', which is not a number";
        return false;
    case Token::out_of_range:
        error = field + " = " + token.text + " is outside the 32-bit range";
        return false;
    }
    return false;
}

std::string indexed(const char* name, int i) { return std::string(name) + '_' + std::to_string(i + 1); }

// Reads one test into hp and dmg, checking it against the contract; returns what is wrong.
std::optional<std::string> read_test(Reader& reader, int& H, std::vector<int>& hp, std::vector<int>& dmg) {
    std::string error;
    int n = 0;
    if (!read_int(reader, "H", H, error)) return error;
    if (H < 1) return "H = " + std::to_string(H) + " is below 1";
    if (!read_int(reader, "n", n, error)) return error;
    if (n < 0) return "n = " + std::to_string(n) + " is negative";
    // The arrays grow as values arrive, so a large n with missing values costs no memory.
    hp.clear();
    dmg.clear();
    for (int i = 0; i < n; ++i) {
        int value = 0;
        if (!read_int(reader, indexed("hp", i), value, error)) return error;
        if (value < 1) return indexed("hp", i) + " = " + std::to_string(value) + " is below 1";
        if (int64_t{H} + value - 1 > INT_MAX) return "H + " + indexed("hp", i) + " - 1 exceeds 2147483647";
        hp.push_back(value);
    }
    int64_t total = 0;
    for (int i = 0; i < n; ++i) {
        int value = 0;
        if (!read_int(reader, indexed("dmg", i), value, error)) return error;
        if (value < 1) return indexed("dmg", i) + " = " + std::to_string(value) + " is below 1";
        total += value;
        if (total > INT_MAX) return "the dmg total exceeds 2147483647 at " + indexed("dmg", i);
        dmg.push_back(value);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> answer_tests(std::istream& in, std::ostream& out) {
    Reader reader(in);
    std::string error;
    int tests = 0;
    if (!read_int(reader, "the test count", tests, error)) return error;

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
