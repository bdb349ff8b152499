// The bytes behind an input stream: read from a file descriptor through a 64 KiB buffer (or
// taken from given bytes, for tests), handed out one at a time with a line counter. Read as
// testlib reads standard input, a byte 0xFF counts as the end and a read error as the end
// too; read as it reads a file, 0xFF is a byte and a read error fails the run.
// O(1) per byte; whole token runs are copied at once. Verified through the stream tests.
#ifndef TESTLIB_SUBSET_READER_H
#define TESTLIB_SUBSET_READER_H

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <string>

#include "failure.h"
#include "messages.h"

namespace testlib_subset {

class ByteReader {
public:
    static constexpr int end_of_input = -1;

    ByteReader() = default;
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    // Reads `text`, then from descriptor `fd` (none when negative), which it closes when done
    // unless it is standard input; `as_stdin`: with the rules of testlib's standard input.
    void reset(const std::string& text, int fd, bool as_stdin, const std::string& name) {
        close();
        buffer_ = text;
        pos_ = 0;
        fd_ = fd;
        as_stdin_ = as_stdin;
        name_ = name;
        line_ = 1;
    }

    ~ByteReader() { close(); }

    // The next byte, or end_of_input.
    int peek() { return peek_at(0); }

    // The byte `k` places after the next one, or end_of_input.
    int peek_at(size_t k) {
        while (pos_ + k >= buffer_.size()) {
            if (!refill()) return end_of_input;
        }
        const unsigned char c = static_cast<unsigned char>(buffer_[pos_ + k]);
        return c == 0xFF && as_stdin_ ? end_of_input : c;
    }

    // Moves past the next byte, which must exist.
    void advance() {
        if (buffer_[pos_++] == '\n') ++line_;
    }

    // The next byte, moving past it; end_of_input at the end, and at a byte 0xFF taken as
    // the end, which it moves past too.
    int next() {
        const int c = peek();
        if (pos_ < buffer_.size()) advance();
        return c;
    }

    // The line of the next byte: 1 plus the line feeds passed.
    int line() const { return line_; }

    // Appends the run of token bytes that starts here (up to a blank or the end) to `text`,
    // moving past them, until `text` holds `most` bytes.
    void take_token(std::string& text, size_t most) {
        const bool* token_byte = as_stdin_ ? token_bytes<true>() : token_bytes<false>();
        while (text.size() < most && peek() != end_of_input) {
            const size_t limit = pos_ + std::min(buffer_.size() - pos_, most - text.size());
            size_t stop = pos_;
            while (stop < limit && token_byte[static_cast<unsigned char>(buffer_[stop])]) ++stop;
            text.append(buffer_, pos_, stop - pos_);
            pos_ = stop;
            if (stop < limit) break;
        }
    }

private:
    // Whether each byte belongs to a token: not a blank, and not 0xFF for standard input.
    template <bool ff_ends>
    static const bool* token_bytes() {
        static const auto table = [] {
            std::array<bool, 256> bytes{};
            for (int c = 0; c < 256; ++c) bytes[static_cast<size_t>(c)] = !blank(static_cast<char>(c)) && !(ff_ends && c == 0xFF);
            return bytes;
        }();
        return table.data();
    }

    // Reads more of the descriptor behind what is kept from the current byte on.
    bool refill() {
        if (fd_ < 0) return false;
        buffer_.erase(0, pos_);
        pos_ = 0;
        const size_t kept = buffer_.size();
        buffer_.resize(kept + 65536);
        ssize_t got;
        do {
            got = ::read(fd_, buffer_.data() + kept, 65536);
        } while (got < 0 && errno == EINTR);
        buffer_.resize(kept + static_cast<size_t>(got > 0 ? got : 0));
        if (got < 0 && !as_stdin_) fail("BufferedFileInputStreamReader: unable to read (" + name_ + ")");
        if (got <= 0) close();
        return got > 0;
    }

    void close() {
        if (fd_ > 0) ::close(fd_);
        fd_ = -1;
    }

    std::string buffer_;
    size_t pos_ = 0;
    int fd_ = -1;
    bool as_stdin_ = true;
    std::string name_;
    int line_ = 1;
};

}  // namespace testlib_subset

#endif
