// The cell (or strip) index of a scaled coordinate, for the particle pass's
// grids and strips.
#ifndef KESTRUM_PASSES_CELL_CLAMP_H
#define KESTRUM_PASSES_CELL_CLAMP_H

#include <cstdint>

#include "core/inlining.h"

namespace kestrum {

// f in [0, last], saturating (a NaN gives 0), converted to an index: the
// clamp comes before the conversion, so the conversion is in range,
// infinities included. Two selects the compiler makes a maximum and a
// minimum, without a branch. It never decreases as f grows, so a box's
// edges put through it bound the indices of everything inside the box.
KESTRUM_ALWAYS_INLINE inline std::int32_t clamp_cell(double f, double last) noexcept {
    const double low = f > 0.0 ? f : 0.0;
    return static_cast<std::int32_t>(low < last ? low : last);
}

} // namespace kestrum

#endif
