#include "passes/self_visit.h"

#include <cstdint>

#include "core/double_bits.h"
#include "core/fp_environment.h"
#include "core/real_magnitude.h"
#include "geometry/geometry.h"

namespace kestrum {

namespace {

// The coordinates handled: magnitudes from 2 (so that a binade has room for
// the 1-unit margins) to below 2^31 (so that truncation is exact and ulps
// lie between 2^-51 and 2^-22).
constexpr double kLowest = 2.0;
constexpr double kHighest = 2147483648.0;
constexpr int kUlpBias = 63; // bit (E + 63) of a mask stands for the ulp 2^E

// The sign of the difference trunc(v) - v: 0 negative, 1 zero, 2 positive.
// (Called with |v| < 2^31 only, where the conversion is exact truncation.)
int difference_sign(double v) noexcept {
    const double t = static_cast<double>(static_cast<std::int32_t>(v));
    return t < v ? 0 : (t == v ? 1 : 2);
}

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

struct TieMasks {
    // Per quadrant case (3 x-signs times 3 y-signs), the ulps of x (resp. y)
    // at which some reachable direction's cosine (resp. sine) makes a tie.
    std::uint64_t x[9];
    std::uint64_t y[9];
};
TieMasks masks;

void add_tie(std::uint64_t& mask, double c) noexcept {
    if (c == 0.0) return;
    const int e = tie_exponent(c) + kUlpBias;
    if (e >= 0 && e < 64) mask |= std::uint64_t{1} << e;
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
        for (int q = 0; q < 9; ++q) {
            masks.x[q] = masks.y[q] = 0;
            for (int d = ranges[q].lo; d <= ranges[q].hi; ++d) {
                const int dd = d < -180 ? -180 : (d > 180 ? 180 : d);
                add_tie(masks.x[q], lengthdir_x(1.0, dd));
                add_tie(masks.y[q], lengthdir_y(1.0, dd));
            }
        }
    }
};
const Filling filling;

// True when |v| lies in [kLowest, kHighest) at least 1 from both ends of
// its binade; `ulp_bit` is then the mask bit of its ulp.
bool inside_binade(double v, int& ulp_bit) noexcept {
    const double a = magnitude(v);
    if (!(a >= kLowest && a < kHighest)) return false;
    const std::uint64_t biased = bits_of(a) >> 52; // a in [low, high)
    const double low = from_bits(biased << 52), high = from_bits((biased + 1) << 52);
    // a - 1 is exact (the ulp of a is at most 2^-22), and a + 1 reaches high
    // exactly when its rounded value does.
    if (!(a - 1.0 >= low && a + 1.0 < high)) return false;
    ulp_bit = static_cast<int>(biased) - 1075 + kUlpBias;
    return true;
}

} // namespace

bool self_visit_keeps(double x, double y) noexcept {
    int bx, by;
    if (!inside_binade(x, bx) || !inside_binade(y, by)) return false;
    const int q = difference_sign(x) * 3 + difference_sign(y);
    return ((masks.x[q] >> bx) & 1u) == 0 && ((masks.y[q] >> by) & 1u) == 0;
}

} // namespace kestrum
