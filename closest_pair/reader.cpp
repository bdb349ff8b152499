// Reads an instance. Numbers are read the way the standard stream extraction of a 64-bit
// integer reads them (leading white space skipped, an optional sign, decimal digits, the
// first other byte ends the number), and the reader never tests for failure: a token
// that is not a number reads as 0, an out-of-range number as the nearest 64-bit limit,
// and after the first failed read every later read gives 0 without looking at the input,
// so points past the end of the data are still created, as (0, 0), up to the counts.
// Verified byte for byte against the stream extraction itself on generated inputs.
#include <cstdio>
#include <memory>
#include <new>

#include "bichrome.h"

std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << '{' << p.x << ", " << p.y << "; " << p.index << '}';
}

namespace {

// A window [next, end) over the input; a file source refills its fixed buffer.
struct Source {
    const char* next;
    const char* end;
    std::FILE* file;
    char* buffer;
    size_t capacity;

    // True when a byte is available at `next`.
    bool more() {
        if (next != end) {
            return true;
        }
        if (file == nullptr) {
            return false;
        }
        const size_t got = std::fread(buffer, 1, capacity, file);
        next = buffer;
        end = buffer + got;
        return got != 0;
    }
};

bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');  // the C locale's six white-space bytes
}

// One number; false when the read fails, with `value` 0 (no digits, or no token at all)
// or the nearest limit (out of range).
bool read_number(Source& in, int64_t& value) {
    value = 0;
    while (true) {
        if (!in.more()) {
            return false;
        }
        if (!is_space(*in.next)) {
            break;
        }
        ++in.next;
    }
    const bool negative = *in.next == '-';
    if (negative || *in.next == '+') {
        ++in.next;
    }
    const uint64_t limit = negative ? uint64_t{1} << 63 : INT64_MAX;
    uint64_t magnitude = 0;
    bool digits = false;
    bool overflow = false;
    while (in.more()) {
        const unsigned digit = static_cast<unsigned char>(*in.next) - unsigned{'0'};
        if (digit > 9) {
            break;
        }
        ++in.next;
        digits = true;
        if (magnitude < 922'337'203'685'477'580u || magnitude <= (limit - digit) / 10) {
            magnitude = magnitude * 10 + digit;  // below limit / 10 nothing can pass the limit
        } else {
            overflow = true;
        }
    }
    if (!digits) {
        return false;
    }
    if (overflow) {
        value = negative ? INT64_MIN : INT64_MAX;
        return false;
    }
    value = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
    return true;
}

struct Reader {
    Source source;
    bool failed = false;

    int64_t next() {
        int64_t value = 0;
        if (!failed && !read_number(source, value)) {
            failed = true;
        }
        return value;
    }
};

// Sends `count` points of one set to the sink (none for a count of 0 or less).
void read_set(Reader& in, int set, int64_t count, const PointSink& sink) {
    for (int64_t i = 0; i < count; ++i) {
        const int64_t x = in.next();
        const int64_t y = in.next();
        sink.point(sink.state, set, i, x, y);
    }
}

void read_from(Source source, const PointSink& sink) {
    Reader in{source};
    const int64_t n = in.next();
    const int64_t m = in.next();
    sink.counts(sink.state, n, m);
    read_set(in, 0, n, sink);
    read_set(in, 1, m, sink);
}

// The sink that keeps the instance as two point sets.
PointSink into(Instance& instance) {
    return {&instance,
            [](void* state, int64_t n, int64_t m) {
                Instance& in = *static_cast<Instance*>(state);
                for (auto [set, count] : {std::pair{&in.first, n}, std::pair{&in.second, m}}) {
                    if (count > 0 && static_cast<uint64_t>(count) > set->max_size()) {
                        throw std::bad_alloc();
                    }
                    set->reserve(count > 0 ? static_cast<size_t>(count) : 0);
                }
            },
            [](void* state, int set, int64_t index, int64_t x, int64_t y) {
                Instance& in = *static_cast<Instance*>(state);
                (set == 0 ? in.first : in.second).push_back({x, y, index});
            }};
}

}  // namespace

Instance read_instance(std::string_view text) {
    Instance instance;
    read_from({text.data(), text.data() + text.size(), nullptr, nullptr, 0}, into(instance));
    return instance;
}

void read_instance(std::FILE* in, const PointSink& sink, size_t buffer_bytes) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(buffer_bytes);
    read_from({buffer.get(), buffer.get(), in, buffer.get(), buffer_bytes}, sink);
}

Instance read_instance(std::FILE* in, size_t buffer_bytes) {
    Instance instance;
    read_instance(in, into(instance), buffer_bytes);
    return instance;
}

Instance input_from_console() {
    return read_instance(stdin);
}
