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

// clamp_cell, with the maximum and minimum instructions themselves on
// x86-64: maxsd and minsd give their second operand unless the first
// compares greater (smaller), so a NaN or a tie gives it too, exactly the
// selects above. For the strips, whose moves and boxes the compiler made
// branches on the pushed particles' scattered coordinates when inlined as
// selects. (The grid keeps clamp_cell: its branches, on coordinates that
// nearly always lie inside, cost less than the instructions' latency.)
KESTRUM_ALWAYS_INLINE inline std::int32_t clamp_cell_without_branch(double f,
                                                                    double last) noexcept {
#if defined(__GNUC__) && defined(__x86_64__)
    typedef double Lane __attribute__((vector_size(16)));
    const Lane low = __builtin_ia32_maxsd(Lane{f, 0.0}, Lane{0.0, 0.0});
    return static_cast<std::int32_t>(__builtin_ia32_minsd(low, Lane{last, 0.0})[0]);
#else
    return clamp_cell(f, last);
#endif
}

} // namespace kestrum

#endif
