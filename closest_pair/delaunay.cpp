// Divide and conquer Delaunay triangulation (see delaunay.h).
#include "delaunay.h"

#include <cstddef>
#include <utility>

namespace {
__extension__ typedef __int128 int128;
}  // namespace

Delaunay::Delaunay(const Vertex* points, uint32_t n) : points_(points) {
    if (n < 2) return;
    block_ = allocate(2 * 3 * size_t{n} * sizeof(Half));
    half_ = static_cast<Half*>(block_.get());
    triangulate(0, n);
}

uint32_t Delaunay::make_edge(uint32_t from, uint32_t to) {
    uint32_t e = free_;
    if (e != dead) {
        free_ = half_[e].onext;
    } else {
        e = used_;
        used_ += 2;
    }
    half_[e] = {from, e, e};
    half_[e + 1] = {to, e + 1, e + 1};
    return e;
}

// Joins two rings into one, or splits one into two: exchanges the successors of a and b.
void Delaunay::splice(uint32_t a, uint32_t b) {
    const uint32_t after_a = half_[a].onext, after_b = half_[b].onext;
    half_[a].onext = after_b;
    half_[b].onext = after_a;
    half_[after_b].oprev = a;
    half_[after_a].oprev = b;
}

// A new edge from the end of a to the start of b, with a's and b's left faces on its left.
uint32_t Delaunay::connect(uint32_t a, uint32_t b) {
    const uint32_t e = make_edge(dest(a), origin(b));
    splice(e, lnext(a));
    splice(sym(e), b);
    return e;
}

void Delaunay::remove(uint32_t e) {
    splice(e, oprev(e));
    splice(sym(e), oprev(sym(e)));
    const uint32_t pair = e & ~uint32_t{1};
    half_[pair].origin = half_[pair + 1].origin = dead;
    half_[pair].onext = free_;
    free_ = pair;
}

bool Delaunay::ccw(uint32_t a, uint32_t b, uint32_t c) const {
    // Differences below 2^31, products below 2^62: exact in 64 bits.
    const Vertex &pa = points_[a], &pb = points_[b], &pc = points_[c];
    const int64_t bx = int64_t{pb.x} - pa.x, by = int64_t{pb.y} - pa.y;
    const int64_t cx = int64_t{pc.x} - pa.x, cy = int64_t{pc.y} - pa.y;
    return bx * cy - by * cx > 0;
}

bool Delaunay::in_circle(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const {
    const Vertex &pa = points_[a], &pb = points_[b], &pc = points_[c], &pd = points_[d];
    const int64_t adx = int64_t{pa.x} - pd.x, ady = int64_t{pa.y} - pd.y;
    const int64_t bdx = int64_t{pb.x} - pd.x, bdy = int64_t{pb.y} - pd.y;
    const int64_t cdx = int64_t{pc.x} - pd.x, cdy = int64_t{pc.y} - pd.y;
    // In a square of side 2^31 a squared distance is at most 2^63 and twice a triangle's
    // area at most 2^62: each term is below 2^125, and their sum fits in 128 bits.
    const int128 a_term = int128{adx * adx + ady * ady} * (bdx * cdy - cdx * bdy);
    const int128 b_term = int128{bdx * bdx + bdy * bdy} * (cdx * ady - adx * cdy);
    const int128 c_term = int128{cdx * cdx + cdy * cdy} * (adx * bdy - bdx * ady);
    return a_term + b_term + c_term > 0;
}

std::pair<uint32_t, uint32_t> Delaunay::triangulate(uint32_t l, uint32_t r) {
    if (r - l == 2) {
        const uint32_t a = make_edge(l, l + 1);
        return {a, sym(a)};
    }
    if (r - l == 3) {
        const uint32_t s1 = l, s2 = l + 1, s3 = l + 2;
        const uint32_t a = make_edge(s1, s2), b = make_edge(s2, s3);
        splice(sym(a), b);
        if (ccw(s1, s2, s3)) {
            connect(b, a);
            return {a, sym(b)};
        }
        if (ccw(s1, s3, s2)) {
            const uint32_t c = connect(b, a);
            return {sym(c), c};
        }
        return {a, sym(b)};  // collinear
    }
    const uint32_t mid = l + (r - l) / 2;
    auto [ldo, ldi] = triangulate(l, mid);
    auto [rdi, rdo] = triangulate(mid, r);
    // The lower common tangent of the two halves.
    while (true) {
        if (left_of(origin(rdi), ldi)) {
            ldi = lnext(ldi);
        } else if (right_of(origin(ldi), rdi)) {
            rdi = rprev(rdi);
        } else {
            break;
        }
    }
    uint32_t base = connect(sym(rdi), ldi);
    if (origin(ldi) == origin(ldo)) ldo = sym(base);
    if (origin(rdi) == origin(rdo)) rdo = base;
    // Up from the tangent: each step adds the cross edge whose circle over the base is empty,
    // removing the edges of either half that such a circle holds.
    while (true) {
        const auto valid = [&](uint32_t e) { return right_of(dest(e), base); };
        uint32_t left = onext(sym(base));
        if (valid(left)) {
            while (in_circle(dest(base), origin(base), dest(left), dest(onext(left)))) {
                const uint32_t next = onext(left);
                remove(left);
                left = next;
            }
        }
        uint32_t right = oprev(base);
        if (valid(right)) {
            while (in_circle(dest(base), origin(base), dest(right), dest(oprev(right)))) {
                const uint32_t next = oprev(right);
                remove(right);
                right = next;
            }
        }
        const bool left_valid = valid(left), right_valid = valid(right);
        if (!left_valid && !right_valid) break;
        if (!left_valid || (right_valid && in_circle(dest(left), origin(left), origin(right), dest(right)))) {
            base = connect(right, sym(base));
        } else {
            base = connect(sym(base), sym(left));
        }
    }
    return {ldo, rdo};
}
