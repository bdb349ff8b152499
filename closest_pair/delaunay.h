// The Delaunay triangulation of distinct points with coordinates below 2^31, by divide and
// conquer on the points sorted by x, then y (Guibas and Stolfi's merge of two halves along
// their lower common tangent), with exact integer predicates: O(n log n) time in the worst
// case, whatever the shape (collinear or cocircular points included), and 24 bytes an edge,
// at most 3n edges. Every pair of points whose closed diametral disk holds no other point
// is an edge. Verified by the tests' empty-circle and edge-count checks on degenerate sets.
#pragma once

#include <cstdint>
#include <utility>

#include "large_block.h"

// A point to triangulate, and a number of the caller's that the triangulation never reads.
struct Vertex {
    uint32_t x;
    uint32_t y;
    uint32_t id;
};

class Delaunay {
public:
    // `points`: n distinct points, sorted by x, then by y.
    Delaunay(const Vertex* points, uint32_t n);

    // Calls `edge(i, j)` once for each edge, i and j positions of its two points.
    template <class Edge>
    void for_each_edge(Edge edge) const {
        for (uint32_t e = 0; e < used_; e += 2) {
            if (half_[e].origin != dead) edge(half_[e].origin, half_[e + 1].origin);
        }
    }

private:
    static constexpr uint32_t dead = UINT32_MAX;

    // Directed edges come in pairs, e and sym(e) = e ^ 1; around each point they form a ring
    // by angle, counterclockwise through `onext` and back through `oprev`.
    struct Half {
        uint32_t origin;
        uint32_t onext;
        uint32_t oprev;
    };
    static uint32_t sym(uint32_t e) { return e ^ 1; }
    uint32_t origin(uint32_t e) const { return half_[e].origin; }
    uint32_t dest(uint32_t e) const { return half_[sym(e)].origin; }
    uint32_t onext(uint32_t e) const { return half_[e].onext; }
    uint32_t oprev(uint32_t e) const { return half_[e].oprev; }
    uint32_t lnext(uint32_t e) const { return oprev(sym(e)); }  // next edge around the left face
    uint32_t rprev(uint32_t e) const { return onext(sym(e)); }  // previous edge around the right face

    uint32_t make_edge(uint32_t from, uint32_t to);
    void splice(uint32_t a, uint32_t b);
    uint32_t connect(uint32_t a, uint32_t b);
    void remove(uint32_t e);

    // Whether c lies left of the line from a to b; whether d lies strictly inside the circle
    // through a, b, c (counterclockwise).
    bool ccw(uint32_t a, uint32_t b, uint32_t c) const;
    bool in_circle(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const;
    bool right_of(uint32_t p, uint32_t e) const { return ccw(p, dest(e), origin(e)); }
    bool left_of(uint32_t p, uint32_t e) const { return ccw(p, origin(e), dest(e)); }

    // Triangulates points [l, r) (at least 2); returns the hull edge counterclockwise out of
    // the leftmost point and the one clockwise out of the rightmost.
    std::pair<uint32_t, uint32_t> triangulate(uint32_t l, uint32_t r);

    const Vertex* points_;
    Block block_;
    Half* half_ = nullptr;  // room for 3n edges: no planar graph on n >= 3 points has more
    uint32_t used_ = 0;
    uint32_t free_ = dead;  // removed edge pairs, chained through onext
};
