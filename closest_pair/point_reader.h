// The instance reader: numbers read the way the standard stream extraction of a 64-bit
// integer reads them, handed to a sink as they come (the two counts, then each point), so
// that every solver keeps the points its own way. A token that lies whole in the buffer
// takes a fast path; every other token, odd ones included, the byte-by-byte one.
// Verified byte for byte against the stream extraction itself on generated inputs.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

#include "blank.h"

// Numbers from a text or a file, as stream extraction reads them and without ever testing
// for failure: leading white space skipped, an optional sign, decimal digits, the first
// other byte ends the number. A token that is not a number reads as 0, an out-of-range
// number as the nearest 64-bit limit, and after the first failed read every later read
// gives 0 without looking at the input.
class NumberReader {
public:
    // Reads `in` through a buffer of `buffer_bytes` (at least 1).
    NumberReader(std::FILE* in, std::size_t buffer_bytes);
    explicit NumberReader(std::string_view text);

    int64_t next() {
        if (failed_) {
            return 0;
        }
        // The window ends in a byte that is neither blank nor a digit, so the loops stop
        // there; a token reaching it may go on after a refill, and takes the slow path.
        const char* p = next_;
        while (is_blank(*p)) ++p;
        const bool negative = *p == '-';
        const char* const digits = p + (negative || *p == '+' ? 1 : 0);
        const char* q = digits;
        uint64_t magnitude = 0;
        for (unsigned d; (d = static_cast<unsigned char>(*q) - unsigned{'0'}) <= 9; ++q) magnitude = magnitude * 10 + d;
        if (q != end_ && q != digits && q - digits <= 18) {  // 18 digits cannot overflow
            next_ = q;
            return static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
        }
        return next_slow();
    }

private:
    int64_t next_slow();
    bool more();

    std::unique_ptr<char[]> buffer_;  // the window and the byte after it
    const char* next_;
    const char* end_;
    std::FILE* file_ = nullptr;
    std::size_t capacity_ = 0;
    bool failed_ = false;
};

// What the reader hands the points to: `counts(n, m)` first, then `point(set, index, x, y)`
// for each point in input order (set 0 or 1, index its position in its set).
template <class Sink>
concept PointSink = requires(Sink& sink, int64_t value) {
    sink.counts(value, value);
    sink.point(0, value, value, value);
};

// Reads "n m", then n points and m points as "x y"; a count of 0 or less gives no point,
// and points past the end of the data are still made, as (0, 0), up to the counts.
template <PointSink Sink>
void read_points(NumberReader& in, Sink& sink) {
    const int64_t n = in.next();
    const int64_t m = in.next();
    sink.counts(n, m);
    for (int set = 0; set < 2; ++set) {
        const int64_t count = set == 0 ? n : m;
        for (int64_t i = 0; i < count; ++i) {
            const int64_t x = in.next();
            const int64_t y = in.next();
            sink.point(set, i, x, y);
        }
    }
}

template <PointSink Sink>
void read_points(std::FILE* in, Sink& sink, std::size_t buffer_bytes = 1 << 16) {
    NumberReader reader(in, buffer_bytes);
    read_points(reader, sink);
}
