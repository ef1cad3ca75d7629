#include "geometry/geometry.h"

#include "core/truncation.h"
#include "geometry/whole_degree_ratio.h"
#include "geometry/whole_degrees.h"
#include "math/math_functions.h"

namespace kestrum {

double degtorad(double d) noexcept { return d * kPi / 180.0; }

double point_distance(double x1, double y1, double x2, double y2) noexcept {
    return math::square_root(math::square(x1 - x2) + math::square(y1 - y2));
}

std::int32_t arctangent_direction(double x1, double y1, double x2, double y2) noexcept {
    const double tx = static_cast<double>(saturate_to_int32(x2));
    const double ty = static_cast<double>(saturate_to_int32(y2));
    return math::through_atan2(ty - y1, tx - x1, WholeDegrees{});
}

std::int32_t point_direction(double x1, double y1, double x2, double y2) noexcept {
#if KESTRUM_PORTABLE_MATH
    // The portable arctangent is the build's own and costs far more than
    // the ratio decision, which gives its answer wherever it decides.
    const std::int32_t d = whole_degrees_by_ratio(static_cast<double>(saturate_to_int32(x2)) - x1,
                                                  static_cast<double>(saturate_to_int32(y2)) - y1);
    if (d != whole_degree_ratio_detail::kUndecided) return d;
#endif
    // Elsewhere the platform's atan2, exactly as written.
    return arctangent_direction(x1, y1, x2, y2);
}

double lengthdir_x(double len, double dir) noexcept { return math::cosine(degtorad(dir)) * len; }

double lengthdir_y(double len, double dir) noexcept { return math::sine(degtorad(dir)) * len; }

} // namespace kestrum
