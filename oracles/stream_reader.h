// The reference reader for tests and fuzzing: `>>` into 64-bit integers from a string
// stream, never testing the stream, exactly as the instance text is defined to be read.
#pragma once

#include <istream>
#include <sstream>
#include <string>
#include <utility>

#include "bichrome.h"

inline PointSet stream_set(std::istream& in, int64_t count) {
    PointSet set;
    for (int64_t i = 0; i < count; ++i) {
        Point& p = set.emplace_back();
        p.index = i;
        in >> p.x >> p.y;
    }
    return set;
}

inline Instance stream_instance(const std::string& text) {
    std::istringstream in(text);
    int64_t n = 0, m = 0;
    in >> n >> m;
    PointSet first = stream_set(in, n);
    PointSet second = stream_set(in, m);
    return {std::move(first), std::move(second)};
}
