#include "passes/direction_table.h"

#include "core/fp_environment.h"
#include "geometry/geometry.h"

namespace kestrum {

namespace direction_table_detail {

UnitDirection unit_directions[361];

namespace {

// Filled by the library's start-up. The values are those of the build's
// own lengthdir (the platform's libm by default, the correctly rounded
// functions in a portable-math build), so they cannot be written down ahead
// of time: glibc's sin and cos, for one, are not correctly rounded at 15
// degrees. They are computed in the environment every pass runs in, whatever
// the loading host has set.
struct Filling {
    Filling() noexcept {
        const FixedFpEnvironment fixed;
        for (std::int32_t d = -180; d <= 180; ++d) {
            // Through lengthdir itself (times 1, exact).
            const double dir = static_cast<double>(d);
            unit_directions[d + 180] = UnitDirection{lengthdir_x(1.0, dir), lengthdir_y(1.0, dir)};
        }
    }
};
const Filling filling;

} // namespace
} // namespace direction_table_detail

} // namespace kestrum
