// point_direction for the passes: the whole degree decided from the ratio of
// the differences (geometry/whole_degree_ratio.h) wherever that is provably
// point_direction's answer, and the arctangent route only for the few it
// leaves open (within a millionth of a degree of a whole one, tiny, huge,
// infinite or NaN differences off the axes; along an axis the answer is
// read off the signs).
#ifndef KESTRUM_PASSES_WHOLE_DEGREE_DIRECTION_H
#define KESTRUM_PASSES_WHOLE_DEGREE_DIRECTION_H

#include <cstddef>
#include <cstdint>

#include "geometry/geometry.h"
#include "geometry/whole_degree_ratio.h"

namespace kestrum {

// point_direction(x1, y1, x2, y2) where the ratio decision left it open:
// along an axis without the arctangent, elsewhere through it.
std::int32_t undecided_direction(double x1, double y1, double x2, double y2) noexcept;

// point_direction(x1, y1, x2, y2), bit for bit.
inline std::int32_t whole_degree_direction(double x1, double y1, double x2, double y2) noexcept {
    using whole_degree_ratio_detail::truncated_target;
    // (A target within (-2^31, 2^31), as nearly every one is, truncates by
    // the two conversions alone.)
    const bool fits =
        x2 < 2147483648.0 && x2 > -2147483648.0 && y2 < 2147483648.0 && y2 > -2147483648.0;
    const double tx =
        fits ? static_cast<double>(static_cast<std::int32_t>(x2)) : truncated_target(x2);
    const double ty =
        fits ? static_cast<double>(static_cast<std::int32_t>(y2)) : truncated_target(y2);
    const std::int32_t d = whole_degrees_by_ratio(tx - x1, ty - y1);
    return d != whole_degree_ratio_detail::kUndecided ? d : undecided_direction(x1, y1, x2, y2);
}

// out[k] = point_direction(x1, y1, x2[k], y2[k]) for k < n, bit for bit:
// the decisions in one loop without branches, then the arctangent for the
// few left undecided.
void whole_degree_directions(double x1, double y1, const double* x2, const double* y2,
                             std::size_t n, std::int32_t* out) noexcept;

// The same for n pairs of points.
void whole_degree_directions(const double* x1, const double* y1, const double* x2, const double* y2,
                             std::size_t n, std::int32_t* out) noexcept;

} // namespace kestrum

#endif
