// Strict reading of 32-bit integers for the query programs (horde_solver, primesplit): one
// blank test, one token rule, one way to show a bad token, one message form. A token is a
// maximal run of non-blank bytes; it is a number when it is an optional sign and decimal
// digits, and nothing else, within [-2^31, 2^31 - 1]. Input is read in 64 KiB blocks; a
// plain number costs one pass over its bytes. Verified by common/tests/strict_tokens_test.cpp
// and by the programs' end-to-end cases.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "blank.h"

// Bytes as messages show them, so that a message stays one line of plain text: bytes
// outside 0x20..0x7e as \xHH.
std::string printable(std::string_view bytes);

// A token as messages show it: printable, and a token longer than `shown_bytes` cut to its
// first `shown_bytes` bytes followed by "...".
inline constexpr std::size_t shown_bytes = 24;
std::string quote_token(std::string_view token);

// "expected WHAT, found FOUND": the one form of every message about a value read.
std::string expected_found(std::string_view what, std::string_view found);

class TokenReader {
public:
    explicit TokenReader(std::istream& in) : in_(in) { buffer_[0] = '\0'; }
    TokenReader(const TokenReader&) = delete;
    TokenReader& operator=(const TokenReader&) = delete;

    // Reads the next token as a 32-bit number. False when there is none or it is not one;
    // then failure() tells what was found.
    [[gnu::always_inline]] bool read_int32(int32_t& value) {
        if (read_plain(value)) [[likely]] return true;
        return read_token(value);
    }

    // Reads plain numbers (see read_plain) within [low, high] into out[0 .. count) while
    // they come; returns how many it read. It stops early, having consumed only blanks, at
    // anything that read_int32 must settle: another token, a value outside the bounds, the
    // end of what is buffered. Keeps its place in a register across the numbers of a run.
    std::size_t read_plain_run(int32_t* out, std::size_t count, int32_t low, int32_t high) {
        std::size_t done = 0;
        while (done < count) {
            if (end_ - pos_ < lookahead && !ended_) top_up();
            const char* p = buffer_ + pos_;
            // Below `safe` a number and the byte after it lie inside the buffer.
            const char* const safe = buffer_ + end_ - (ended_ ? 0 : lookahead);
            const std::size_t before = done;
            for (; done < count && p < safe; ++done) {
                while (is_blank(*p)) ++p;
                const char* const start = p;
                const bool negative = *p == '-';
                p += negative;
                const char* const digits = p;
                uint64_t magnitude = 0;
                for (; static_cast<unsigned>(*p - '0') < 10; ++p) magnitude = magnitude * 10 + static_cast<unsigned>(*p - '0');
                const int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
                if (p == digits || p - digits > 10 || !(is_blank(*p) || (p == buffer_ + end_ && ended_)) ||
                    value < low || value > high) [[unlikely]] {
                    pos_ = static_cast<std::size_t>(start - buffer_);
                    return done;
                }
                out[done] = static_cast<int32_t>(value);
            }
            pos_ = static_cast<std::size_t>(p - buffer_);
            if (done == before) return done;  // only blanks up to the end of the input
        }
        return done;
    }

    // After a failed read_int32: "expected WHAT, found ..." (the end of the input, or the
    // quoted token and why it is not a 32-bit number).
    std::string failure(std::string_view what) const;

private:
    static constexpr std::size_t capacity = 1 << 16;
    static constexpr std::size_t lookahead = 64;  // longer than any plain number and its end

    // The common case: an optional '-', at most ten digits, a value in the 32-bit range,
    // then a blank or the end of the input. Otherwise false, having consumed only blanks.
    [[gnu::always_inline]] bool read_plain(int32_t& value) {
        if (end_ - pos_ < lookahead && !ended_) top_up();
        const char* p = buffer_ + pos_;
        while (is_blank(*p)) ++p;
        pos_ = static_cast<std::size_t>(p - buffer_);
        const bool negative = *p == '-';
        p += negative;
        const char* const digits = p;
        uint64_t magnitude = 0;  // at most ten digits are kept, so no wrap
        for (; static_cast<unsigned>(*p - '0') < 10; ++p) magnitude = magnitude * 10 + static_cast<unsigned>(*p - '0');
        const bool at_end = p == buffer_ + end_;
        if (p == digits || p - digits > 10 || !(is_blank(*p) || (at_end && ended_))) return false;
        const int64_t signed_value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
        if (signed_value < INT32_MIN || signed_value > INT32_MAX) return false;
        value = static_cast<int32_t>(signed_value);
        pos_ = static_cast<std::size_t>(p - buffer_);
        return true;
    }

    bool read_token(int32_t& value);
    int get();
    void top_up();

    enum class Found { number, end, not_a_number, out_of_range };

    std::istream& in_;
    // The unread input is buffer_[pos_, end_), followed by a NUL that stops every scan.
    // Before a plain read at least `lookahead` bytes are unread unless the input has ended.
    char buffer_[capacity + 1];
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    Found found_ = Found::number;
    std::string shown_;  // the last bad token, quoted
};
