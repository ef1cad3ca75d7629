#include "passes/self_visit.h"

#include <cstdint>

#include "core/double_bits.h"
#include "core/fp_environment.h"
#include "geometry/geometry.h"

namespace kestrum {

namespace self_visit_detail {

TieMasks tie_masks;
TieArcs tie_arcs;

namespace {

constexpr int kUlpBias = 63; // bit (E + 63) of a mask stands for the ulp 2^E

// The ulp exponent of a nonzero value's lowest set bit, plus one: the ulp
// exponent of a coordinate for which the value would make a tie.
int tie_exponent(double c) noexcept {
    // Read off the bits (no libm call): c = significand * 2^low, with the
    // significand's lowest set bit standing for the ulp 2^(low + its index).
    const std::uint64_t bits = bits_of(c) & ~(std::uint64_t{1} << 63);
    const int field = static_cast<int>(bits >> 52);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    int low = -1074;
    if (field != 0) {
        significand |= std::uint64_t{1} << 52;
        low = field - 1075;
    }
    return low + __builtin_ctzll(significand) + 1;
}

// The mask bit of the ulp at which c makes a tie, or -1 for none.
int tie_bit(double c) noexcept {
    if (c == 0.0) return -1;
    const int e = tie_exponent(c) + kUlpBias;
    return e >= 0 && e < 64 ? e : -1;
}

void add_tie(std::uint64_t& mask, double c) noexcept {
    const int e = tie_bit(c);
    if (e >= 0) mask |= std::uint64_t{1} << e;
}

// One open quadrant's arcs (see TieArcs), for the cosines (along_x) or the
// sines of the directions lo to hi.
void fill_arcs(std::uint8_t* first, TieArcs::Arc* arcs, int lo, int hi, bool along_x) noexcept {
    int count[64] = {};
    for (int d = lo; d <= hi; ++d) {
        const int e = tie_bit(along_x ? lengthdir_x(1.0, d) : lengthdir_y(1.0, d));
        if (e >= 0) ++count[e];
    }
    int at = 0;
    for (int b = 0; b < 64; ++b) {
        first[b] = static_cast<std::uint8_t>(at);
        at += count[b];
    }
    first[64] = static_cast<std::uint8_t>(at);
    int next[64];
    for (int b = 0; b < 64; ++b) next[b] = first[b];
    for (int d = lo; d <= hi; ++d) {
        const int e = tie_bit(along_x ? lengthdir_x(1.0, d) : lengthdir_y(1.0, d));
        if (e < 0) continue;
        const double from = d - 1.01, to = d + 1.01;
        arcs[next[e]++] = TieArcs::Arc{lengthdir_x(1.0, from), lengthdir_y(1.0, from),
                                       lengthdir_x(1.0, to), lengthdir_y(1.0, to)};
    }
}

// Filled by the library's start-up, from the build's own lengthdir (as the
// direction table is) in the environment every pass runs in.
struct Filling {
    Filling() noexcept {
        const FixedFpEnvironment fixed;
        // Directions reachable for each pair of difference signs, a degree
        // wider than the quadrant on every side for safety.
        struct Range {
            int lo, hi;
        };
        // Index: sx * 3 + sy with the signs of (trunc(x) - x, trunc(y) - y).
        // clang-format off
        const Range ranges[9] = {
            {-180, -89},  // dx < 0, dy < 0
            {179, 180},   // dx < 0, dy = 0 (+0)
            {89, 180},    // dx < 0, dy > 0
            {-91, -89},   // dx = 0, dy < 0
            {-1, 1},      // dx = 0, dy = 0
            {89, 91},     // dx = 0, dy > 0
            {-91, 1},     // dx > 0, dy < 0
            {-1, 1},      // dx > 0, dy = 0
            {-1, 91},     // dx > 0, dy > 0
        };
        // clang-format on
        // The open quadrants: signs 0 (negative) and 2 (positive) of each.
        for (int k = 0; k < 4; ++k) {
            const Range& range = ranges[(k >> 1) * 6 + (k & 1) * 2];
            static_assert(TieArcs::kRoom > 93, "a quadrant's reachable directions fit");
            fill_arcs(tie_arcs.first_x[k], tie_arcs.x[k], range.lo, range.hi, true);
            fill_arcs(tie_arcs.first_y[k], tie_arcs.y[k], range.lo, range.hi, false);
        }
        for (int q = 0; q < 9; ++q) {
            tie_masks.x[q] = tie_masks.y[q] = 0;
            for (int d = ranges[q].lo; d <= ranges[q].hi; ++d) {
                const int dd = d < -180 ? -180 : (d > 180 ? 180 : d);
                add_tie(tie_masks.x[q], lengthdir_x(1.0, dd));
                add_tie(tie_masks.y[q], lengthdir_y(1.0, dd));
            }
        }
    }
};
const Filling filling;

} // namespace
} // namespace self_visit_detail

} // namespace kestrum
