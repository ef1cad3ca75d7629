// Where most of a grid's particles lie along one axis: from the 5th to the
// 95th percentile of an even sample, widened by half that span on each side
// but not beyond the values' own extent. One far particle then no longer
// stretches the cells of everyone else; it lands in an edge cell instead.
#ifndef KESTRUM_PASSES_BULK_SPAN_H
#define KESTRUM_PASSES_BULK_SPAN_H

#include <algorithm>
#include <cstddef>

#include "core/real_magnitude.h"

namespace kestrum {

struct Span {
    double lo, hi;
};

// The span from the percentiles themselves, found by selection (the order of
// `sample` changes). `lowest` and `highest` are the extent of the values the
// sample is taken from.
inline Span bulk_by_selection(double* sample, std::size_t n, double lowest,
                              double highest) noexcept {
    if (n == 0) return Span{0.0, 0.0};
    const std::size_t cut = n / 20;
    std::nth_element(sample, sample + cut, sample + n);
    const double lo = sample[cut];
    std::nth_element(sample + cut, sample + (n - 1 - cut), sample + n);
    const double hi = sample[n - 1 - cut];
    const double spare = (hi - lo) * 0.5;
    return Span{larger_of(lowest, lo - spare), smaller_of(highest, hi + spare)};
}

// The same span, without the selection where it is the whole extent (the
// values spread evenly enough). If more than `cut` samples are at most a and
// more than `cut` at least b, the low percentile lo is at most a and the high
// one hi at least b. Every step of lo - (hi - lo) * 0.5 rounds monotonically
// (up with lo, down with hi), and so does hi + (hi - lo) * 0.5 the other
// way; so where a - (b - a) * 0.5 is at most `lowest`, so is
// lo - (hi - lo) * 0.5, and larger_of gives `lowest` itself; the same for
// `highest`. Anything else goes to the selection.
inline Span bulk_of(double* sample, std::size_t n, double lowest, double highest) noexcept {
    if (n == 0) return Span{0.0, 0.0};
    const std::size_t cut = n / 20;
    const double fifth = (highest - lowest) * 0.2;
    const double a = lowest + fifth, b = highest - fifth;
    std::size_t below = 0, above = 0;
    for (std::size_t k = 0; k < n; ++k) {
        below += static_cast<std::size_t>(sample[k] <= a);
        above += static_cast<std::size_t>(sample[k] >= b);
    }
    if (below > cut && above > cut) {
        const double spare = (b - a) * 0.5;
        if (a - spare <= lowest && b + spare >= highest) return Span{lowest, highest};
    }
    return bulk_by_selection(sample, n, lowest, highest);
}

} // namespace kestrum

#endif // KESTRUM_PASSES_BULK_SPAN_H
