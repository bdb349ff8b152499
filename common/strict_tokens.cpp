// The slow path of the strict token reader (any token, byte by byte), the quoting of bad
// tokens and the message form.
#include "strict_tokens.h"

#include <algorithm>
#include <cstring>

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

std::string quote_token(std::string_view token) {
    std::string shown = printable(token.substr(0, shown_bytes));
    if (token.size() > shown_bytes) shown += "...";
    return shown;
}

std::string expected_found(std::string_view what, std::string_view found) {
    std::string message = "expected ";
    message += what;
    message += ", found ";
    message += found;
    return message;
}

std::string TokenReader::failure(std::string_view what) const {
    switch (found_) {
    case Found::end: return expected_found(what, "the end of the input");
    case Found::not_a_number: return expected_found(what, "'" + shown_ + "', which is not a decimal integer");
    case Found::out_of_range: return expected_found(what, "'" + shown_ + "', which is outside the 32-bit range");
    case Found::number: break;
    }
    return expected_found(what, "a number");  // not reached: no read has failed
}

int TokenReader::get() {
    if (pos_ == end_) {
        top_up();
        if (pos_ == end_) return -1;
    }
    return static_cast<unsigned char>(buffer_[pos_++]);
}

// Moves the unread bytes to the front and fills the buffer. A stream buffer gives fewer
// bytes than asked only at the end of the input, so a short read ends it: a terminal then
// needs one end-of-file key, not a second one for a read after the end.
void TokenReader::top_up() {
    std::memmove(buffer_, buffer_ + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    if (!ended_) {
        const auto wanted = static_cast<std::streamsize>(capacity - end_);
        const std::streamsize got = std::max<std::streamsize>(in_.rdbuf()->sgetn(buffer_ + end_, wanted), 0);
        ended_ = got < wanted;
        end_ += static_cast<std::size_t>(got);
    }
    buffer_[end_] = '\0';
}

// Any token: long blank runs, numbers cut by the block's end, and everything that is not a
// plain number. Only the first bytes of a long token are kept, for the message.
[[gnu::noinline]] bool TokenReader::read_token(int32_t& value) {
    int c = get();
    while (c >= 0 && is_blank(c)) c = get();
    if (c < 0) {
        found_ = Found::end;
        return false;
    }
    char kept[shown_bytes + 1];  // one more than is shown tells whether the token was cut
    std::size_t length = 0;
    bool negative = false;
    bool digits = false;
    bool number = true;
    uint64_t magnitude = 0;  // saturates above the 32-bit range
    for (std::size_t at = 0; c >= 0 && !is_blank(c); c = get(), ++at) {
        if (length < sizeof kept) kept[length++] = static_cast<char>(c);
        if (c >= '0' && c <= '9') {
            digits = true;
            magnitude = std::min<uint64_t>(magnitude * 10 + static_cast<uint64_t>(c - '0'), uint64_t{1} << 32);
        } else if (at == 0 && (c == '+' || c == '-')) {
            negative = c == '-';
        } else {
            number = false;
        }
    }
    if (number && digits && magnitude <= (uint64_t{1} << 31) - (negative ? 0 : 1)) {
        const auto signed_magnitude = static_cast<int64_t>(magnitude);
        value = static_cast<int32_t>(negative ? -signed_magnitude : signed_magnitude);
        found_ = Found::number;
        return true;
    }
    found_ = number && digits ? Found::out_of_range : Found::not_a_number;
    shown_ = quote_token(std::string_view(kept, length));
    return false;
}
