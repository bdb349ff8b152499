// The Delaunay triangulation: on small point sets full of collinear and cocircular points,
// and at the ends of the coordinate range, its edges form a triangulation (3n - 3 - h
// edges for h points on the hull's boundary, n - 1 when all are collinear, none crossing
// or passing through a point) whose every triangle has an empty circumcircle, checked
// with exact arithmetic against every point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <numeric>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "delaunay.h"
#include "random_draws.h"

namespace {

// Runs six seeded shape generators 300 times each, reducing each draw to distinct sorted points
// and handing it to expect_delaunay. That helper builds the triangulation from the points and
// collects its edges with for_each_edge. It then checks the edges against the count that
// hull_boundary predicts and tests each pair of edges for crossing. Finally it treats each edge
// triangle with no point inside as a face and checks that face's circle. All predicates use
// integer cross products or a 128-bit determinant, so no result depends on rounding.
__extension__ typedef __int128 int128;

// Parallel coordinate arrays, one entry per point; the size is taken from x.
struct Points {
    std::vector<uint32_t> x, y;
    size_t size() const { return x.size(); }
};

// Distinct points, sorted by x, then y.
Points sorted_distinct(std::vector<std::pair<uint32_t, uint32_t>> coords) {
    // unique only drops adjacent repeats, so sorting comes first; the edge-count formula holds
    // only for distinct points.
    std::sort(coords.begin(), coords.end());
    coords.erase(std::unique(coords.begin(), coords.end()), coords.end());
    Points p;
    for (const auto& [x, y] : coords) p.x.push_back(x), p.y.push_back(y);
    return p;
}

// Twice the signed area of (a, b, c), positive when c is left of a→b: a=(0,0), b=(1,0), c=(0,1)
// gives 1·1 − 0·0 = 1. It is exact in int64 while coordinates stay below 2^31, as every shape here
// keeps them.
int64_t cross(const Points& p, size_t a, size_t b, size_t c) {
    const int64_t bx = int64_t{p.x[b]} - p.x[a], by = int64_t{p.y[b]} - p.y[a];
    const int64_t cx = int64_t{p.x[c]} - p.x[a], cy = int64_t{p.y[c]} - p.y[a];
    return bx * cy - by * cx;
}

// Whether c lies on the closed segment from a to b.
bool on_segment(const Points& p, size_t a, size_t b, size_t c) {
    // Collinear with a and b, and inside their bounding box.
    return cross(p, a, b, c) == 0 && std::min(p.x[a], p.x[b]) <= p.x[c] && p.x[c] <= std::max(p.x[a], p.x[b]) &&
           std::min(p.y[a], p.y[b]) <= p.y[c] && p.y[c] <= std::max(p.y[a], p.y[b]);
}

// Whether d lies strictly inside the circle through a, b, c (counterclockwise): the
// determinant of the lifted points, exact in 128 bits for coordinates below 2^31.
bool strictly_inside(const Points& p, size_t a, size_t b, size_t c, size_t d) {
    // Translates so that d is the origin and lifts each point to (dx, dy, dx²+dy²). The squares
    // stay below 2^63, and each full product stays below 2^126.
    const auto row = [&](size_t i) {
        const int64_t dx = int64_t{p.x[i]} - p.x[d], dy = int64_t{p.y[i]} - p.y[d];
        return std::tuple{dx, dy, int128{dx * dx + dy * dy}};
    };
    const auto [ax, ay, al] = row(a);
    const auto [bx, by, bl] = row(b);
    const auto [cx, cy, cl] = row(c);
    return al * (bx * cy - cx * by) + bl * (cx * ay - ax * cy) + cl * (ax * by - bx * ay) > 0;
}

// The number of points on the boundary of the convex hull (collinear ones included), or 0
// when all points are collinear.
size_t hull_boundary(const Points& p) {
    // Points 0 and 1 are distinct, so they fix a line. Sets of two or fewer points leave flat true
    // and return 0.
    const size_t n = p.size();
    bool flat = true;
    for (size_t c = 2; c < n && flat; ++c) flat = cross(p, 0, 1, c) == 0;
    if (flat) return 0;
    size_t count = 0;
    for (size_t c = 0; c < n; ++c) {
        // On the boundary when some line through it has every point on one side.
        bool boundary = false;
        // A point is on the boundary when some line through it and another point has every point
        // on one closed side. Collinear points along a hull edge therefore count, while an
        // interior point fails for every o.
        for (size_t o = 0; o < n && !boundary; ++o) {
            if (o == c) continue;
            bool left = true, right = true;
            for (size_t q = 0; q < n; ++q) {
                left = left && cross(p, c, o, q) >= 0;
                right = right && cross(p, c, o, q) <= 0;
            }
            boundary = left || right;
        }
        count += boundary;
    }
    return count;
}

void expect_delaunay(const Points& p, const char* name) {
    const size_t n = p.size();
    std::vector<Vertex> vertices;
    for (size_t i = 0; i < n; ++i) vertices.push_back({p.x[i], p.y[i], 0});
    const Delaunay dt(vertices.data(), static_cast<uint32_t>(n));
    std::vector<std::pair<size_t, size_t>> edges;
    std::set<std::pair<size_t, size_t>> adjacent;
    dt.for_each_edge([&](uint32_t i, uint32_t j) {
        edges.emplace_back(i, j);
        adjacent.emplace(std::min(i, j), std::max(i, j));
    });
    // The set holds each edge once with its ends ordered, so a size mismatch means an edge came in
    // both directions.
    ASSERT_EQ(adjacent.size(), edges.size()) << name << ": an edge reported twice";
    const size_t h = hull_boundary(p);
    // For example, four square corners give h = 4 and 3·4 − 3 − 4 = 5 edges: four sides and one
    // diagonal. Adding the centre gives n = 5 and 15 − 3 − 4 = 8.
    const size_t expected = n < 2 ? 0 : h == 0 ? n - 1 : 3 * n - 3 - h;
    ASSERT_EQ(edges.size(), expected) << name << ": n " << n << ", hull " << h;
    for (const auto& [a, b] : edges) {
        ASSERT_NE(a, b) << name;
        for (size_t c = 0; c < n; ++c) {
            ASSERT_FALSE(c != a && c != b && on_segment(p, a, b, c)) << name << ": an edge through a point";
        }
        for (const auto& [c, d] : edges) {
            if (c == a || c == b || d == a || d == b) continue;
            // This is a proper crossing, where each edge's ends lie strictly on opposite sides of
            // the other's line. Shared ends are skipped above, and a touch at a point is caught by
            // on_segment.
            const bool crossing = ((cross(p, a, b, c) > 0) != (cross(p, a, b, d) > 0)) && cross(p, a, b, c) != 0 &&
                                  cross(p, a, b, d) != 0 && ((cross(p, c, d, a) > 0) != (cross(p, c, d, b) > 0)) &&
                                  cross(p, c, d, a) != 0 && cross(p, c, d, b) != 0;
            ASSERT_FALSE(crossing) << name << ": crossing edges";
        }
    }
    // The triangles are the 3-cycles with nothing inside; none may hold a point in its circle.
    const auto linked = [&](size_t i, size_t j) { return adjacent.count({std::min(i, j), std::max(i, j)}) > 0; };
    // adjacent is ordered with a < b, and c starts past b, so each triangle is met once. Collinear
    // triples are skipped.
    for (const auto& [a, b] : adjacent) {
        for (size_t c = b + 1; c < n; ++c) {
            if (!linked(a, c) || !linked(b, c) || cross(p, a, b, c) == 0) continue;
            // Orders the corners counterclockwise, as strictly_inside needs.
            const size_t u = a, v = cross(p, a, b, c) > 0 ? b : c, w = cross(p, a, b, c) > 0 ? c : b;
            bool empty = true;
            // A 3-cycle with a point inside or on it is not a face, for example a large triangle
            // of hull edges around interior points. Its circle is not checked.
            for (size_t q = 0; q < n && empty; ++q) {
                if (q == u || q == v || q == w) continue;
                empty = !(cross(p, u, v, q) >= 0 && cross(p, v, w, q) >= 0 && cross(p, w, u, q) >= 0);
            }
            if (!empty) continue;
            // Strict, because cocircular points may lie on the circle itself.
            for (size_t q = 0; q < n; ++q) {
                if (q == u || q == v || q == w) continue;
                ASSERT_FALSE(strictly_inside(p, u, v, w, q)) << name << ": a point inside a triangle's circle";
            }
        }
    }
}

TEST(Delaunay, DegenerateSetsAreTriangulatedWithEmptyCircles) {
    // A fixed seed makes every trial reproducible. between draws from lo to hi, both included.
    std::mt19937_64 engine(1);
    const auto between = [&](uint32_t lo, uint32_t hi) { return draw(engine, lo, hi); };
    // Keeps all coordinates below 2^31, where cross and strictly_inside stay exact.
    const uint32_t top = (uint32_t{1} << 31) - 1;
    const struct {
        const char* name;
        std::vector<std::pair<uint32_t, uint32_t>> (*make)(decltype(between)&, uint32_t);
    } shapes[] = {
        {"a small lattice, partly filled",
         [](auto& between, uint32_t) {
             std::vector<std::pair<uint32_t, uint32_t>> c;
             for (uint32_t k = between(1, 40); k > 0; --k) c.emplace_back(between(0, 5), between(0, 5));
             return c;
         }},
        {"one line, upright, flat or slanted",
         [](auto& between, uint32_t) {
             std::vector<std::pair<uint32_t, uint32_t>> c;
             // When dx is 0, dy is forced to 1, so the direction is never zero and all points
             // cannot coincide.
             const uint32_t dx = between(0, 2), dy = dx == 0 ? 1 : between(0, 2);
             for (uint32_t k = between(1, 30); k > 0; --k) {
                 const uint32_t t = between(0, 40);
                 c.emplace_back(100 + dx * t, 100 + dy * t);
             }
             return c;
         }},
        {"cocircular lattice points and their centres",
         [](auto& between, uint32_t) {
             // The twelve lattice points at distance 5 from the origin, so each centre has up to
             // twelve cocircular neighbours.
             static const int64_t ring[12][2] = {{5, 0}, {-5, 0}, {0, 5},   {0, -5}, {3, 4},   {-3, 4},
                                                 {3, -4}, {-3, -4}, {4, 3}, {-4, 3}, {4, -3}, {-4, -3}};
             std::vector<std::pair<uint32_t, uint32_t>> c;
             for (uint32_t k = between(1, 40); k > 0; --k) {
                 const int64_t centre = 20 + 7 * between(0, 2);
                 const auto& r = ring[between(0, 11)];
                 if (between(0, 5) == 0) c.emplace_back(centre, centre);
                 c.emplace_back(static_cast<uint32_t>(centre + r[0]), static_cast<uint32_t>(centre + r[1]));
             }
             return c;
         }},
        {"the corners and edges of the coordinate range",
         [](auto& between, uint32_t top) {
             std::vector<std::pair<uint32_t, uint32_t>> c;
             // Both ends and the middle of the range, to exercise the largest differences.
             const uint32_t values[] = {0, 1, 2, top / 2, top - 2, top - 1, top};
             for (uint32_t k = between(1, 30); k > 0; --k) c.emplace_back(values[between(0, 6)], values[between(0, 6)]);
             return c;
         }},
        {"spread far apart, nearly cocircular",
         [](auto& between, uint32_t top) {
             std::vector<std::pair<uint32_t, uint32_t>> c;
             for (uint32_t k = between(1, 40); k > 0; --k) {
                 // A point on a circle of radius top/2 − 1, truncated to integers, so the points
                 // are close to cocircular but rarely exactly so. Half the time a point near the
                 // centre is added.
                 const double angle = between(0, 1 << 20) * 6.283185307179586 / (1 << 20);
                 c.emplace_back(static_cast<uint32_t>(top / 2 + (top / 2 - 1) * std::cos(angle)),
                                static_cast<uint32_t>(top / 2 + (top / 2 - 1) * std::sin(angle)));
             }
             if (between(0, 1)) c.emplace_back(top / 2 + between(0, 1000), top / 2 + between(0, 1000));
             return c;
         }},
        {"uniform in a square",
         [](auto& between, uint32_t) {
             std::vector<std::pair<uint32_t, uint32_t>> c;
             for (uint32_t k = between(1, 50); k > 0; --k) c.emplace_back(between(0, 1000), between(0, 1000));
             return c;
         }},
    };
    for (const auto& shape : shapes) {
        for (int trial = 0; trial < 300; ++trial) {
            expect_delaunay(sorted_distinct(shape.make(between, top)), shape.name);
            // An ASSERT inside expect_delaunay returns only from that function, so the test stops
            // here after the first failing set.
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
