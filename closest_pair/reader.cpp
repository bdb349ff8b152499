// Reads an instance. The reader never tests the stream: a token that is not a number
// reads as 0, an out-of-range number as the nearest 64-bit limit, and after the first
// failed read every later read leaves its target as it is, so points past the end of
// the data are still created, as (0, 0), up to the counts.
#include <iostream>

#include "bichrome.h"

std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << '{' << p.x << ", " << p.y << "; " << p.index << '}';
}

static PointSet read_set(std::istream& in, int64_t count) {
    PointSet set;
    for (int64_t i = 0; i < count; ++i) {
        Point& p = set.emplace_back();
        p.index = i;
        in >> p.x >> p.y;
    }
    return set;
}

Instance input_from_console() {
    int64_t n = 0;
    int64_t m = 0;
    std::cin >> n >> m;
    PointSet first = read_set(std::cin, n);
    PointSet second = read_set(std::cin, m);
    return {std::move(first), std::move(second)};
}
