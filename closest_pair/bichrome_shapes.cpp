// bichrome_shapes: writes one closest-pair test file (the input of bichrome_grid) of a
// shape that uniform points do not make; the file depends on the command line alone.
// Ordinary testlib generator code. Every coordinate lies within 10^9 and the closest cross
// pair is nearer than 10^9.
//   crowd -n=N -m=M -far=F    the first set uniform in [-10^8, 10^8]^2, the second crowded
//                             in a 1000 x 1000 box: next to a first-set point (F = 0), or
//                             F beyond the first set's square (F <= 8*10^8)
//   lines -n=N -m=M -gap=G -step=S   the first set on y = 0 every S, the second on y = G
//                             every S, half a step aside: every neighbouring pair ties
//   gadgets -k=K -s=S         K gadgets on a coarse grid, each a first-set centre with two
//                             second-set satellites, (a·s, b·s) and, on the other side,
//                             2s - 1 along an axis (s from 2 to S): the Manhattan-closest
//                             satellite is never the Euclidean-closest one
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "testlib.h"

namespace {

using Points = std::vector<std::pair<int64_t, int64_t>>;

int64_t draw(int64_t from, int64_t to) { return from + rnd.next(static_cast<long long>(to - from + 1)); }

// x, then y, each uniform in [from, to] (drawn in this order whatever the compiler).
std::pair<int64_t, int64_t> drawn_point(int64_t from, int64_t to) {
    const int64_t x = draw(from, to);
    return {x, draw(from, to)};
}

Points shuffled(const Points& points) {
    const std::vector<int> order = rnd.perm(static_cast<int>(points.size()), 0);
    Points out;
    out.reserve(points.size());
    for (const int k : order) out.push_back(points[static_cast<size_t>(k)]);
    return out;
}

void print_instance(const Points& first, const Points& second) {
    std::string text = std::to_string(first.size()) + " " + std::to_string(second.size()) + "\n";
    for (const Points* set : {&first, &second}) {
        for (const auto& [x, y] : *set) text += std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void crowd(Points& first, Points& second) {
    const int n = opt<int>("n"), m = opt<int>("m"), far = opt<int>("far");
    ensuref(n >= 1 && m >= 1 && far >= 0 && far <= 800000000, "expected n, m >= 1 and 0 <= far <= 8*10^8");
    for (int i = 0; i < n; ++i) first.push_back(drawn_point(-100000000, 100000000));
    const auto [cx, cy] = far == 0 ? first[static_cast<size_t>(rnd.next(n))] : std::pair<int64_t, int64_t>{100000000 + far, 0};
    for (int j = 0; j < m; ++j) {
        const auto [dx, dy] = drawn_point(1, 1000);
        second.emplace_back(cx + dx, cy + dy);
    }
}

void lines(Points& first, Points& second) {
    const int n = opt<int>("n"), m = opt<int>("m"), gap = opt<int>("gap"), step = opt<int>("step");
    ensuref(n >= 1 && m >= 1 && gap >= 0 && step >= 2 && step % 2 == 0, "expected n, m >= 1, gap >= 0, step even >= 2");
    ensuref(int64_t{std::max(n, m)} * step <= 2000000000 && gap <= 500000000,
            "expected max(n, m) * step <= 2*10^9 and gap <= 5*10^8");
    const int64_t left = -1000000000;
    for (int i = 0; i < n; ++i) first.emplace_back(left + int64_t{i} * step, 0);
    for (int j = 0; j < m; ++j) second.emplace_back(left + int64_t{j} * step + step / 2, gap);
    first = shuffled(first);
    second = shuffled(second);
}

void gadgets(Points& first, Points& second) {
    const int k = opt<int>("k"), most = opt<int>("s");
    ensuref(k >= 1 && k <= 62500 && most >= 2 && most <= 100000, "expected 1 <= k <= 62500 and 2 <= s <= 10^5");
    // Cells 800,000 apart on a 250 x 250 grid; a gadget stays within 200,000 of its centre.
    for (const int cell : rnd.distinct(k, 0, 250 * 250 - 1)) {
        const int64_t x = -99600000 + int64_t{cell / 250} * 800000, y = -99600000 + int64_t{cell % 250} * 800000;
        const int64_t s = draw(2, most), a = rnd.next(2) ? 1 : -1, b = rnd.next(2) ? 1 : -1;
        first.emplace_back(x, y);
        second.emplace_back(x + a * s, y + b * s);
        if (rnd.next(2)) {
            second.emplace_back(x - a * (2 * s - 1), y);
        } else {
            second.emplace_back(x, y - b * (2 * s - 1));
        }
    }
    first = shuffled(first);
    second = shuffled(second);
}

}  // namespace

int main(int argc, char* argv[]) {
    registerGen(argc, argv, 1);
    const std::string kind = argc > 1 ? argv[1] : "";
    Points first, second;
    if (kind == "crowd") {
        crowd(first, second);
    } else if (kind == "lines") {
        lines(first, second);
    } else if (kind == "gadgets") {
        gadgets(first, second);
    } else {
        ensuref(false, "the first argument must be the kind: crowd, lines or gadgets");
    }
    print_instance(first, second);
    return 0;
}
