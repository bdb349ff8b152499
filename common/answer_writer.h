// Writes the query programs' answers, one integer per line, through a 64 KiB buffer, so that
// a million answers cost a few large writes. Verified by the programs' end-to-end cases.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <ostream>

class AnswerWriter {
public:
    explicit AnswerWriter(std::ostream& out) : out_(out) {}
    AnswerWriter(const AnswerWriter&) = delete;
    AnswerWriter& operator=(const AnswerWriter&) = delete;
    // Answers already given reach the stream even when the run ends by an exception.
    ~AnswerWriter() { flush(); }

    void put(int64_t value) {
        char* const end = std::to_chars(buffer_ + used_, buffer_ + capacity, value).ptr;
        *end = '\n';
        used_ = static_cast<std::size_t>(end + 1 - buffer_);
        if (used_ > capacity - room) write_out();
    }

    // Writes out and flushes what is buffered; false when the stream has failed.
    bool flush() {
        write_out();
        return static_cast<bool>(out_.flush());
    }

private:
    static constexpr std::size_t capacity = 1 << 16;
    static constexpr std::size_t room = 24;  // one answer: at most 20 characters and '\n'

    void write_out() {
        out_.write(buffer_, static_cast<std::streamsize>(used_));
        used_ = 0;
    }

    std::ostream& out_;
    char buffer_[capacity];
    std::size_t used_ = 0;
};
