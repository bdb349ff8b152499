// The bytes behind an input stream: read from a file descriptor through a 64 KiB buffer (or
// taken from given bytes, for tests), handed out one at a time with a line counter. Like
// testlib's standard-input reader, it takes a byte 0xFF as the end of the input.
// O(1) per byte; whole token runs are copied at once.
#ifndef TESTLIB_SUBSET_READER_H
#define TESTLIB_SUBSET_READER_H

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace testlib_subset {

class ByteReader {
public:
    static constexpr int end_of_input = -1;

    static bool blank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // Reads from descriptor `fd`, or only `text` when fd < 0.
    void reset(const std::string& text, int fd) {
        buffer_ = text;
        pos_ = 0;
        fd_ = fd;
        line_ = 1;
    }

    // The next byte; end_of_input at the end of input and at a byte 0xFF.
    int peek() {
        if (pos_ == buffer_.size() && !refill()) return end_of_input;
        const unsigned char c = static_cast<unsigned char>(buffer_[pos_]);
        return c == 0xFF ? end_of_input : c;
    }

    // The byte after the next one, as peek sees it.
    int byte_after() {
        if (pos_ + 1 == buffer_.size()) {
            buffer_.erase(0, pos_);
            pos_ = 0;
            if (!refill(true)) return end_of_input;
        }
        const unsigned char c = static_cast<unsigned char>(buffer_[pos_ + 1]);
        return c == 0xFF ? end_of_input : c;
    }

    // Moves past the byte that peek returned (not end_of_input).
    void advance() {
        if (buffer_[pos_++] == '\n') ++line_;
    }

    // The line of the next byte: 1 plus the line feeds passed.
    int line() const { return line_; }

    // Appends the run of token bytes that starts here (up to a blank, 0xFF or the end) to
    // `text`, moving past it, as long as `text` stays within `most` bytes; false when the
    // run is longer, `text` then holding its first `most` bytes.
    bool take_token(std::string& text, size_t most) {
        while (peek() != end_of_input) {
            size_t stop = pos_;
            while (stop < buffer_.size() && !blank(static_cast<unsigned char>(buffer_[stop])) &&
                   static_cast<unsigned char>(buffer_[stop]) != 0xFF) {
                ++stop;
            }
            if (text.size() + (stop - pos_) > most) {
                text.append(buffer_, pos_, most - text.size());
                return false;
            }
            text.append(buffer_, pos_, stop - pos_);
            pos_ = stop;
            if (stop < buffer_.size()) break;
        }
        return true;
    }

private:
    // Reads more of the descriptor; `keep` appends instead of replacing the consumed buffer.
    bool refill(bool keep = false) {
        if (fd_ < 0) return false;
        const size_t kept = keep ? buffer_.size() : 0;
        buffer_.resize(kept + 65536);
        ssize_t got;
        do {
            got = ::read(fd_, buffer_.data() + kept, 65536);
        } while (got < 0 && errno == EINTR);
        buffer_.resize(kept + static_cast<size_t>(got > 0 ? got : 0));
        if (!keep) pos_ = 0;
        if (got <= 0) fd_ = -1;
        return got > 0;
    }

    std::string buffer_;
    size_t pos_ = 0;
    int fd_ = -1;
    int line_ = 1;
};

}  // namespace testlib_subset

#endif
