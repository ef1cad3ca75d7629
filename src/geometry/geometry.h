// Plane geometry through which every pass measures and moves. Directions are
// degrees from +x toward +y; pi is the decimal constant 3.14159265, and the
// orders of operations below are part of the library's results.
#ifndef KESTRUM_GEOMETRY_GEOMETRY_H
#define KESTRUM_GEOMETRY_GEOMETRY_H

#include <cstdint>

namespace kestrum {

inline constexpr double kPi = 3.14159265;

// d * pi / 180, multiplied first.
double degtorad(double d) noexcept;

// sqrt(pow(x1 - x2, 2.0) + pow(y1 - y2, 2.0)) (math/math_functions.h says
// whose pow and sqrt).
double point_distance(double x1, double y1, double x2, double y2) noexcept;

// Whole degrees in [-180, 180] from (x1, y1) toward the second point, whose
// coordinates are first truncated toward zero (saturating; NaN gives 0).
std::int32_t point_direction(double x1, double y1, double x2, double y2) noexcept;

// The same whole degrees from the arctangent alone: point_direction itself
// in the default build; in a portable build point_direction first tries the
// ratio decision (geometry/whole_degree_ratio.h) and comes here only where
// that leaves the answer open.
std::int32_t arctangent_direction(double x1, double y1, double x2, double y2) noexcept;

// cos(degtorad(dir)) * len and sin(degtorad(dir)) * len.
double lengthdir_x(double len, double dir) noexcept;
double lengthdir_y(double len, double dir) noexcept;

} // namespace kestrum

#endif
