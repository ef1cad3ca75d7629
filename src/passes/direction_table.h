// Unit pushes along whole-degree directions. point_direction only ever gives
// a whole degree in [-180, 180], so lengthdir_x(len, dir) is always
// cos(degtorad(dir)) * len for one of 361 cosines (and likewise for sines).
// The table holds exactly those values, computed with the very same calls
// when the library is loaded, so a push taken from it has the same bits as
// one computed on the spot and reading it is one load.
#ifndef KESTRUM_PASSES_DIRECTION_TABLE_H
#define KESTRUM_PASSES_DIRECTION_TABLE_H

#include <cstdint>

namespace kestrum {

struct UnitDirection {
    double cos; // lengthdir_x(1, dir) == cos * 1.0
    double sin; // lengthdir_y(1, dir) == sin * 1.0
};

namespace direction_table_detail {
// Entry d + 180 for the direction d; filled before any entry can be called.
extern UnitDirection unit_directions[361];
} // namespace direction_table_detail

// The cosine and sine of `degrees`, which must lie in [-180, 180].
inline const UnitDirection& unit_direction(std::int32_t degrees) noexcept {
    // The entry's address as the table's middle plus 16 bytes per degree,
    // so that only a widening and a shift lie between `degrees` (the last
    // step of a push's direction) and the load.
    static_assert(sizeof(UnitDirection) == 16);
    const char* middle =
        reinterpret_cast<const char*>(direction_table_detail::unit_directions + 180);
    return *reinterpret_cast<const UnitDirection*>(middle +
                                                   static_cast<std::intptr_t>(degrees) * 16);
}

} // namespace kestrum

#endif
