// The visit of a particle to itself: its distance is 0, so it passes the
// radius test whenever the radius is positive, and it moves the particle by
// x := (x - c) + c and y := (y - s) + s for the unit vector (c, s) of the
// direction from the particle toward its own coordinates truncated toward
// zero. For most positions that leaves both coordinates exactly as they
// were, whatever the direction, and then the direction need not be computed.
#ifndef KESTRUM_PASSES_SELF_VISIT_H
#define KESTRUM_PASSES_SELF_VISIT_H

#include <cstdint>

#include "core/double_bits.h"
#include "core/inlining.h"

namespace kestrum {

namespace self_visit_detail {

struct TieMasks {
    // Per quadrant case (3 x-signs times 3 y-signs, see below), the ulps of
    // x (resp. y) at which some reachable direction's cosine (resp. sine)
    // makes a tie: bit (E + 63) stands for the ulp 2^E.
    std::uint64_t x[9];
    std::uint64_t y[9];
};
// Filled by the library's start-up.
extern TieMasks tie_masks;

// For a coordinate v: whether |v| lies in [2, 2^31) at least 1 from both
// ends of its binade (2 keeps a binade room for the 1-unit margins, 2^31
// keeps truncation exact and ulps between 2^-51 and 2^-22), the sign of
// trunc(v) - v (0 negative, 1 zero, 2 positive) and the mask bit of v's ulp.
// All read off the bits: |v| = 2^e (1 + f / 2^52) is 1 from the ends of its
// binade when f / 2^s, s = 52 - e, lies in [1, 2^e - 2], and v is whole
// when the low s bits of f are zero.
struct Coordinate {
    bool inside;
    int sign_case;
    int ulp_bit;
    unsigned odd; // 1 when v is an odd multiple of its ulp
};

KESTRUM_ALWAYS_INLINE inline Coordinate coordinate(double v) noexcept {
    const std::uint64_t bits = bits_of(v);
    const std::uint64_t field = (bits >> 52) & 0x7FF;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    // Shift amounts are kept below 64 for every field; they only matter
    // where the field is in range (e from 1 to 30).
    const unsigned s = static_cast<unsigned>(1075 - field) & 63;
    const unsigned e = static_cast<unsigned>(field - 1023) & 63;
    const std::uint64_t top = fraction >> s;
    const bool inside =
        (field - 1024 <= 29) & (top - 1 < (std::uint64_t{1} << e) - 2); // unsigned wraps
    const bool whole = (fraction & ((std::uint64_t{1} << s) - 1)) == 0;
    const int sign_case = whole ? 1 : ((bits >> 63) != 0 ? 2 : 0);
    return Coordinate{inside, sign_case, static_cast<int>(field - 1012) & 63,
                      static_cast<unsigned>(bits & 1u)};
}

// For the positions of which neither coordinate is whole (so that the
// direction lies in an open quadrant): per quadrant (bit 1 the sign of
// trunc(x) - x, bit 0 that of trunc(y) - y, set where positive) and per mask
// bit of an ulp, the reachable directions whose cosine (x) or sine (y)
// makes a tie at that ulp, each as the arc of the angles within 1.01
// degrees of it: [first[q][b], first[q][b + 1]) of arcs[q].
struct TieArcs {
    struct Arc {
        double from_cos, from_sin, to_cos, to_sin; // counterclockwise from, to
    };
    static constexpr int kRoom = 96; // more than a quadrant's reachable directions
    std::uint8_t first_x[4][65], first_y[4][65];
    Arc x[4][kRoom], y[4][kRoom];
};
// Filled by the library's start-up.
extern TieArcs tie_arcs;

// Whether (dx, dy) lies within one of the arcs [from, to) of an ulp bit.
KESTRUM_ALWAYS_INLINE inline bool meets_an_arc(const TieArcs::Arc* arc, const TieArcs::Arc* end,
                                               double dx, double dy) noexcept {
    for (; arc != end; ++arc) {
        if (arc->from_cos * dy - arc->from_sin * dx >= 0.0 &&
            dx * arc->to_sin - dy * arc->to_cos >= 0.0) {
            return true;
        }
    }
    return false;
}

// What both looks at a self visit start from: the coordinates read off
// their bits, whether both lie inside their binades, and whether the
// quadrant's tie masks see a tie that some direction could make at x
// (resp. y).
struct Ties {
    Coordinate cx, cy;
    bool inside;
    bool x, y;
};

KESTRUM_ALWAYS_INLINE inline Ties ties(double x, double y) noexcept {
    const Coordinate cx = coordinate(x), cy = coordinate(y);
    const int q = cx.sign_case * 3 + cy.sign_case;
    const bool tie_x = (((tie_masks.x[q] >> cx.ulp_bit) & cx.odd) & 1u) != 0;
    const bool tie_y = (((tie_masks.y[q] >> cy.ulp_bit) & cy.odd) & 1u) != 0;
    return Ties{cx, cy, static_cast<bool>(cx.inside & cy.inside), tie_x, tie_y};
}

} // namespace self_visit_detail

// True only when the self visit provably leaves (x, y) unchanged for every
// direction it can take there. False says nothing.
//
// Why: let |x| lie in the binade [2^k, 2^(k+1)) with ulp u, at least 1 from
// both ends. Then x - c stays in that binade for any |c| <= 1, rounds to a
// multiple y of u with y = x - c + e, |e| <= u/2, and y + c = x + e rounds
// back to x unless |e| is exactly u/2. That tie needs c to be an odd
// multiple of u/2, which is checked against the unit vectors of every
// direction the self visit can take (the signs of the fractional parts fix
// its quadrant). Even a tie keeps x when x is an even multiple of u: both
// roundings are then ties to even, and x + e lies halfway between x and a
// neighbour of x, so it rounds to x itself. Only an odd x can move.
// (Always inlined: called out of line, it would have the loops with gravity
// spill their state around every self visit.)
KESTRUM_ALWAYS_INLINE inline bool self_visit_keeps(double x, double y) noexcept {
    const self_visit_detail::Ties t = self_visit_detail::ties(x, y);
    return t.inside & !(t.x | t.y);
}

// The same, looking closer where self_visit_keeps sees a tie that some
// direction of the quadrant could make: at the directions that make it
// (with neither coordinate whole, so that the direction lies in an open
// quadrant), and whether the direction (dx, dy) from (x, y) to its
// truncation lies within a degree of one of them. (The arcs reach a
// hundredth of a degree beyond, far more than the rounding of the cross
// products that place (dx, dy) against their ends.) False says nothing.
KESTRUM_ALWAYS_INLINE inline bool self_visit_keeps_closely(double x, double y) noexcept {
    using namespace self_visit_detail;
    const Ties ties_here = ties(x, y);
    const Coordinate &cx = ties_here.cx, &cy = ties_here.cy;
    const bool tie_x = ties_here.x, tie_y = ties_here.y;
    if (!ties_here.inside) return false;
    if (!(tie_x | tie_y)) return true;
    if (cx.sign_case == 1 || cy.sign_case == 1) return false;
    // (Inside, |x| and |y| lie in [2, 2^31): the truncations are exact, as
    // are the differences, which are those point_direction takes.)
    const int k = (cx.sign_case >> 1) * 2 + (cy.sign_case >> 1);
    const double dx = static_cast<double>(static_cast<std::int32_t>(x)) - x;
    const double dy = static_cast<double>(static_cast<std::int32_t>(y)) - y;
    const TieArcs& t = tie_arcs;
    if (tie_x && meets_an_arc(t.x[k] + t.first_x[k][cx.ulp_bit],
                              t.x[k] + t.first_x[k][cx.ulp_bit + 1], dx, dy)) {
        return false;
    }
    return !(tie_y && meets_an_arc(t.y[k] + t.first_y[k][cy.ulp_bit],
                                   t.y[k] + t.first_y[k][cy.ulp_bit + 1], dx, dy));
}

} // namespace kestrum

#endif
