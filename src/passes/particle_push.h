// The push of a particle visit (i, j) once the radius test has passed, with
// the reference's arithmetic: the whole-degree direction from i to j, i
// moved a unit against it. The caller moves j a unit along it (or, for i's
// own visit, moves i back).
#ifndef KESTRUM_PASSES_PARTICLE_PUSH_H
#define KESTRUM_PASSES_PARTICLE_PUSH_H

#include "core/inlining.h"
#include "passes/direction_table.h"
#include "passes/whole_degree_direction.h"

namespace kestrum {

// Moves i from (xi, yi) a unit away from (xj, yj); returns the unit vector.
KESTRUM_ALWAYS_INLINE inline const UnitDirection& push_away(double& xi, double& yi, double xj,
                                                            double yj) noexcept {
    const UnitDirection& v = unit_direction(whole_degree_direction(xi, yi, xj, yj));
    xi = xi - v.cos;
    yi = yi - v.sin;
    return v;
}

} // namespace kestrum

#endif
