#include "passes/direction_table.h"

#include <cmath>

#include "geometry/geometry.h"

namespace kestrum {

namespace {
struct DirectionTable {
    UnitDirection entries[361];
    bool filled = false;
};
DirectionTable table;
} // namespace

const UnitDirection& unit_direction(std::int32_t degrees) noexcept {
    if (!table.filled) {
        for (std::int32_t d = -180; d <= 180; ++d) {
            const double r = degtorad(static_cast<double>(d));
            table.entries[d + 180] = UnitDirection{std::cos(r), std::sin(r)};
        }
        table.filled = true;
    }
    return table.entries[degrees + 180];
}

} // namespace kestrum
