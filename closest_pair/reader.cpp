// Reads an instance into point sets, and the slow path of the number reader: one byte at a
// time, refilling the buffer between any two bytes. Verified byte for byte against the
// stream extraction itself on generated inputs, through buffers of every small size.
#include <cstring>
#include <memory>
#include <new>

#include "bichrome.h"
#include "point_reader.h"

std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << '{' << p.x << ", " << p.y << "; " << p.index << '}';
}

NumberReader::NumberReader(std::FILE* in, size_t buffer_bytes)
    : buffer_(std::make_unique_for_overwrite<char[]>(buffer_bytes + 1)), file_(in), capacity_(buffer_bytes) {
    next_ = end_ = buffer_.get();
    buffer_[0] = '\0';
}

NumberReader::NumberReader(std::string_view text)
    : buffer_(std::make_unique_for_overwrite<char[]>(text.size() + 1)) {
    std::memcpy(buffer_.get(), text.data(), text.size());
    next_ = buffer_.get();
    end_ = buffer_.get() + text.size();
    buffer_[text.size()] = '\0';
}

// True when a byte is available at `next_`.
bool NumberReader::more() {
    if (next_ != end_) {
        return true;
    }
    if (file_ == nullptr) {
        return false;
    }
    const size_t got = std::fread(buffer_.get(), 1, capacity_, file_);
    next_ = buffer_.get();
    end_ = buffer_.get() + got;
    buffer_[got] = '\0';
    return got != 0;
}

// One number, byte by byte; the first failure (no digits, no token at all, or out of
// range: 0 or the nearest limit) makes every later read give 0.
int64_t NumberReader::next_slow() {
    while (true) {
        if (!more()) {
            failed_ = true;
            return 0;
        }
        if (!is_blank(*next_)) {
            break;
        }
        ++next_;
    }
    const bool negative = *next_ == '-';
    if (negative || *next_ == '+') {
        ++next_;
    }
    const uint64_t limit = negative ? uint64_t{1} << 63 : INT64_MAX;
    uint64_t magnitude = 0;
    bool digits = false;
    bool overflow = false;
    while (more()) {
        const unsigned digit = static_cast<unsigned char>(*next_) - unsigned{'0'};
        if (digit > 9) {
            break;
        }
        ++next_;
        digits = true;
        if (magnitude < 922'337'203'685'477'580u || magnitude <= (limit - digit) / 10) {
            magnitude = magnitude * 10 + digit;  // below limit / 10 nothing can pass the limit
        } else {
            overflow = true;
        }
    }
    if (!digits || overflow) {
        failed_ = true;
        return !digits ? 0 : negative ? INT64_MIN : INT64_MAX;
    }
    return static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
}

namespace {

// Keeps the points as the instance's two point sets.
struct InstanceSink {
    Instance& instance;

    void counts(int64_t n, int64_t m) {
        for (auto [set, count] : {std::pair{&instance.first, n}, std::pair{&instance.second, m}}) {
            if (count > 0 && static_cast<uint64_t>(count) > set->max_size()) {
                throw std::bad_alloc();
            }
            set->reserve(count > 0 ? static_cast<size_t>(count) : 0);
        }
    }

    void point(int set, int64_t index, int64_t x, int64_t y) {
        (set == 0 ? instance.first : instance.second).push_back({x, y, index});
    }
};

}  // namespace

Instance read_instance(std::string_view text) {
    Instance instance;
    NumberReader reader(text);
    InstanceSink sink{instance};
    read_points(reader, sink);
    return instance;
}

Instance read_instance(std::FILE* in, size_t buffer_bytes) {
    Instance instance;
    InstanceSink sink{instance};
    read_points(in, sink, buffer_bytes);
    return instance;
}

Instance input_from_console() {
    return read_instance(stdin);
}
