// The decision every pass makes: is a point strictly closer to another than
// a radius, with the distance measured exactly as point_distance does (real
// pow and sqrt)? Most pairs are clearly inside or clearly outside, and a
// squared distance with a wide relative margin settles those; only pairs
// near the boundary, and values outside the safe range, pay for the exact
// pow and sqrt. The result is always the exact test's.
#ifndef KESTRUM_PASSES_RADIUS_DECISION_H
#define KESTRUM_PASSES_RADIUS_DECISION_H

#include <cmath>

#include "core/inlining.h"
#include "core/real_magnitude.h"
#include "geometry/geometry.h"

namespace kestrum {

// The squares' side of the decision for one radius. Within the bounds of
// decides() no square overflows, and any underflow is far below the margin;
// the margin of 1e-9 is millions of times the few roundings that separate
// dx * dx + dy * dy from the exact test's squared distance. So where it
// decides, a squared distance below `inside` is within the radius and one
// above `outside` is not; between the two only the exact test can tell.
struct SquaredRadius {
    SquaredRadius() noexcept = default;
    explicit SquaredRadius(double radius) noexcept
        : inside(radius * radius * (1.0 - 1e-9)),
          outside(radius * radius * (1.0 + 1e-9)),
          usable(radius >= 1e-100 && radius <= 1e100) {}
    // Whether the squares decide for the differences dx, dy (no branches).
    bool decides(double dx, double dy) const noexcept {
        const double ax = magnitude(dx);
        const double ay = magnitude(dy);
        return usable & (ax <= 1e100) & (ay <= 1e100);
    }
    double inside = 0.0, outside = 0.0;
    bool usable = false;
};

// The grid loops' prefilter: false only when a particle dx, dy away from
// a point cannot be strictly within `reach` of it, the point being known
// to within `slack` (the rounding of a gravity chain, or nothing but the
// margin). The squared distance must exceed the squared limit by a
// relative margin millions of times the few roundings of the differences
// and squares. Plain arithmetic and comparisons joined without a branch,
// so that a caller can keep the verdict without branching on it. (The
// slack is at least 2^-51, so the square of a positive limit is a normal
// double; a limit whose square overflows lets everything pass, and an
// underflow only lowers a square.)
KESTRUM_ALWAYS_INLINE inline bool may_reach(double reach, double dx, double dy,
                                            double slack) noexcept {
    const double limit = reach + slack;
    return static_cast<bool>(static_cast<int>(reach > 0.0) &
                             static_cast<int>(!(dx * dx + dy * dy > limit * limit * (1.0 + 4e-9))));
}

// radius > point_distance(x1, y1, x2, y2), bit for bit, for a positive
// radius, given the differences dx and dy between the points' coordinates
// (either way round: a square does not see the sign) and their squares' sum
// q = dx * dx + dy * dy, as a caller that has just made them for a test of
// its own passes them on.
KESTRUM_ALWAYS_INLINE inline bool positive_strictly_within(double radius, double dx, double dy,
                                                           double q, double x1, double y1,
                                                           double x2, double y2) noexcept {
    const SquaredRadius squares(radius);
    if (squares.decides(dx, dy)) {
        if (q < squares.inside) return true;
        if (q > squares.outside) return false;
    }
    return radius > point_distance(x1, y1, x2, y2);
}

// radius > point_distance(x1, y1, x2, y2), bit for bit.
inline bool strictly_within(double radius, double x1, double y1, double x2, double y2) noexcept {
    // A distance is never negative (or it is NaN), so radius <= 0 and NaN
    // never pass.
    if (!(radius > 0.0)) return false;
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    return positive_strictly_within(radius, dx, dy, dx * dx + dy * dy, x1, y1, x2, y2);
}

} // namespace kestrum

#endif
