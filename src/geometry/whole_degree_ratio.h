// point_direction's whole degree decided from the two differences alone,
// without an arctangent, wherever the answer is provably the one the
// arctangent gives: almost every angle lies far from the place where its
// whole degree changes.
//
// point_direction is trunc(atan2(dy, dx) * 180 / kPi), dy and dx formed from
// the truncated target. Their octant (which of |dx| and |dy| is larger, the
// signs) and the ratio z = min / max in (0, 1] fix the angle as
// c + s * atan(z) with c one of 0, pi/2, pi and s = +-1, up to the sign of
// dy. Scaled to degrees by 180 / kPi, c becomes 0, 90 or 180 plus at most
// 2.1e-7 (kPi is not pi), atan(z) grows by a relative 1.2e-9 (at most 5.2e-8
// degrees), and the arctangent (within 1 ulp: glibc documents that, and the
// portable one is correctly rounded) and the conversion add below 1e-13. So
// whenever atan(z) in degrees lies more than kDegreeMargin (1e-6 degrees,
// over three times the offsets plus every error) from every whole degree,
// its whole degree m, the octant and the sign give the answer exactly.
//
// The ratios where atan(z) in degrees comes within the margin of a whole
// degree n form 46 narrow bands (some 7e-8 wide). The ratios are cut into
// buckets by the leading bits of their representation (exponent and five
// leading fraction bits: each bucket spans at most 1/64 of the ratio, and
// whole degrees lie at least 1/57.3 apart), so a bucket meets at most one
// band: its index, read off the ratio's bits with one shift, gives that band
// and the number of whole degrees below it. The decision is then one
// division, one bucket load and two comparisons.
#ifndef KESTRUM_GEOMETRY_WHOLE_DEGREE_RATIO_H
#define KESTRUM_GEOMETRY_WHOLE_DEGREE_RATIO_H

#include <cstdint>

#include "core/double_bits.h"
#include "geometry/geometry.h"

namespace kestrum {

namespace whole_degree_ratio_detail {

inline constexpr double kDegreeMargin = 1e-6;

// tan(x) for 0 <= x <= 0.8 from the Taylor series of sin and cos, summed
// until the terms vanish: within a few ulps, far inside the bands' padding.
constexpr double series_tangent(double x) noexcept {
    double sine = 0.0, cosine = 0.0;
    double term = 1.0; // x^k / k!
    for (int k = 0; k < 40; ++k) {
        if (k % 4 == 0) cosine += term;
        if (k % 4 == 1) sine += term;
        if (k % 4 == 2) cosine -= term;
        if (k % 4 == 3) sine -= term;
        term = term * x / (k + 1);
    }
    return sine / cosine;
}

// Bucket k holds the ratios whose bits, shifted right by kBucketShift, are
// kFirstBucket + k: [2^e (1 + j / 32), 2^e (1 + (j + 1) / 32)) for
// exponents e from -31 up, and the ratio 1 alone in the last one. Ratios
// below 2^-31 lie inside the band of 0 degrees and are never decided.
inline constexpr int kBucketShift = 47;
inline constexpr std::uint64_t kFirstBucket = std::uint64_t{1023 - 31} << 5;
inline constexpr int kBucketCount = 31 * 32 + 1;
inline constexpr std::uint64_t kLowestRatio = kFirstBucket << kBucketShift; // 2^-31
// A power of two above the bucket count: indices are masked to it, so that
// the ratios that are never decided still read inside the table.
inline constexpr std::uint64_t kBucketMask = 1023;
static_assert(kBucketCount <= static_cast<int>(kBucketMask) + 1);
// The first bucket is a multiple of the mask's span, so the masked bits
// are the index itself, without subtracting it first.
static_assert(kFirstBucket % (kBucketMask + 1) == 0);

struct Tables {
    // Per bucket: the first band that does not lie wholly below the bucket's
    // start, and the number of whole degrees below that band minus one
    // (the band of 0 degrees starts below every ratio, so -1 there). The
    // band's ratios from low to high have atan(z) in degrees within the
    // margin of its whole degree (padded by 1e-12 for the tangent's and the
    // ratio's rounding, each below 1e-15); as the integers of their bits,
    // which order non-negative reals. Each in an array of its own, so that
    // the bucket's index addresses every one of them without a
    // multiplication.
    std::uint64_t low[kBucketMask + 1];
    std::uint64_t high[kBucketMask + 1];
    std::int8_t below[kBucketMask + 1];
};

constexpr double power_of_two(int e) noexcept {
    double p = 1.0;
    for (; e > 0; --e) p *= 2.0;
    for (; e < 0; ++e) p *= 0.5;
    return p;
}

// The smallest ratio of bucket k (exact: a power of two times j / 32).
constexpr double bucket_start(int k) noexcept {
    return power_of_two(k / 32 - 31) * (1.0 + (k % 32) / 32.0);
}

// The bits of a non-negative double, at compile time (the representation
// read off its value: normal doubles only, which is all the bands are).
constexpr std::uint64_t constant_bits(double v) noexcept {
    int e = 0;
    while (v >= 2.0) {
        v *= 0.5;
        ++e;
    }
    while (v < 1.0) {
        v *= 2.0;
        --e;
    }
    const auto fraction = static_cast<std::uint64_t>((v - 1.0) * 4503599627370496.0); // 2^52
    return (static_cast<std::uint64_t>(e + 1023) << 52) | fraction;
}

constexpr Tables build_tables() noexcept {
    // Degrees per radian of the scale point_direction uses.
    constexpr double scale = 180.0 / kPi;
    double low[47] = {}, high[47] = {};
    for (int n = 0; n <= 45; ++n) {
        low[n] = n == 0 ? 0.0 : series_tangent((n - kDegreeMargin) / scale) - 1e-12;
        high[n] = series_tangent((n + kDegreeMargin) / scale) + 1e-12;
    }
    low[46] = high[46] = 4.0; // beyond every ratio
    Tables t{};
    int n = 0;
    for (int k = 0; k <= static_cast<int>(kBucketMask); ++k) {
        const int bucket = k < kBucketCount ? k : kBucketCount - 1;
        while (high[n] < bucket_start(bucket)) ++n;
        t.low[k] = n == 0 ? 0 : constant_bits(low[n]);
        t.high[k] = constant_bits(high[n]);
        t.below[k] = static_cast<std::int8_t>(n - 1);
    }
    return t;
}

inline constexpr Tables kTables = build_tables();

// Every bucket meets at most one band: the band after the listed one starts
// beyond the bucket's end, so every ratio of the bucket has exactly `below`
// whole degrees, or one more past the band.
constexpr bool one_band_per_bucket() noexcept {
    for (int k = 0; k + 1 < kBucketCount; ++k) {
        const int n = kTables.below[k] + 1;
        if (n < 45 && !(constant_bits(series_tangent((n + 1 - kDegreeMargin) / (180.0 / kPi)) -
                                      1e-12) >= constant_bits(bucket_start(k + 1))))
            return false;
    }
    return true;
}
static_assert(one_band_per_bucket());

// Every bucket's band is ordered, so that a ratio lies outside it exactly
// when its distance above the low end exceeds the band's width.
constexpr bool bands_ordered() noexcept {
    for (int k = 0; k <= static_cast<int>(kBucketMask); ++k) {
        if (!(kTables.low[k] <= kTables.high[k])) return false;
    }
    return true;
}
static_assert(bands_ordered());

inline constexpr std::int32_t kUndecided = INT32_MIN;

// Per octant (bit 0: |dy| > |dx|, bit 1: dx negative, bit 2: dy negative):
// the whole degree the octant starts from, with the sign of dy, and -1
// where the ratio's whole degree m is subtracted from it (0 where added),
// so that the direction is base + ((m ^ flip) - flip). With m = below + c
// (c the comparison with the band's top) that is
// (base - 2 flip) + (below ^ flip) + (c ^ flip): the table keeps
// base - 2 flip, so that below ^ flip is formed while c is still being
// compared and only two steps follow the comparison.
struct Octant {
    std::int32_t offset, flip; // offset = base - 2 flip
};
constexpr Octant octant_of(int index) noexcept {
    const bool steep = (index & 1) != 0, left = (index & 2) != 0, negative = (index & 4) != 0;
    const std::int32_t base = steep ? (left ? 90 : 89) : (left ? 179 : 0);
    const std::int32_t flip = (steep != left) != negative ? -1 : 0;
    return Octant{(negative ? -base : base) - 2 * flip, flip};
}
inline constexpr Octant kOctants[8] = {octant_of(0), octant_of(1), octant_of(2), octant_of(3),
                                       octant_of(4), octant_of(5), octant_of(6), octant_of(7)};

inline constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kLowestUsable = 0x20b0000000000000;  // 2^-500
inline constexpr std::uint64_t kHighestUsable = 0x5f30000000000000; // 2^500
inline constexpr std::uint64_t kInfinity = 0x7ff0000000000000;

// trunc(v) as saturate_to_int32 gives it, as a real, without branches: the
// ends of the range clamp before the (then always defined) conversion, and
// a NaN, clamped to an end on the way, becomes 0 after it. Unconditional
// conversions and selects, so that a loop of them becomes vector
// instructions.
inline double truncated_target(double v) noexcept {
    // min and max in this order of operands give the second one for a NaN.
    double c = v < 2147483647.0 ? v : 2147483647.0;
    c = c > -2147483648.0 ? c : -2147483648.0;
    const double t = static_cast<double>(static_cast<std::int32_t>(c));
    return v == v ? t : 0.0;
}

} // namespace whole_degree_ratio_detail

// min(|dx|, |dy|) / max(|dx|, |dy|): the ratio the decision starts from.
// Plain arithmetic (magnitudes, minimum, maximum, one division, written in
// the minimum and maximum instructions' own operand order), so that no
// branch is taken and a loop of them becomes vector instructions. For a
// NaN the ratio is garbage; whole_degrees_of_ratio reads it inside the
// table and throws the result away.
inline double ratio_of(double dx, double dy) noexcept {
#if defined(__GNUC__) && defined(__x86_64__)
    // x86-64 clears the sign bits with one AND on the register itself,
    // without first copying the low lane into a cleared register.
    const double mx = __builtin_fabs(dx), my = __builtin_fabs(dy);
#elif defined(__GNUC__) && defined(__SSE2__)
    using whole_degree_ratio_detail::kSign;
    // The sign bits cleared in the vector registers the differences are in
    // (by way of the integer registers, that costs a push's direction two
    // moves between the register files on its critical path). GCC's and
    // Clang's own vector types, not the intrinsics header: on 32-bit MinGW
    // that header brings the C++ runtime's x87 code into the DLL.
    typedef double Lane __attribute__((vector_size(16)));
    typedef std::uint64_t LaneBits __attribute__((vector_size(16)));
    const LaneBits keep = {~kSign, ~kSign};
    const double mx = reinterpret_cast<Lane>(reinterpret_cast<LaneBits>(Lane{dx, 0.0}) & keep)[0];
    const double my = reinterpret_cast<Lane>(reinterpret_cast<LaneBits>(Lane{dy, 0.0}) & keep)[0];
#else
    // Magnitudes by clearing the sign bit (fabs would be x87 code on 32-bit
    // MinGW).
    using whole_degree_ratio_detail::kSign;
    const double mx = from_bits(bits_of(dx) & ~kSign), my = from_bits(bits_of(dy) & ~kSign);
#endif
    const double smaller = my < mx ? my : mx;
    const double larger = mx < my ? my : mx;
    return smaller / larger;
}

// The whole degree of atan2(dy, dx) * 180 / kPi truncated toward zero, or
// whole_degree_ratio_detail::kUndecided, given z = ratio_of(dx, dy).
// Decided only for differences of magnitudes between 2^-500 and 2^500 whose
// ratio lies outside every band. Integer work on the bits, without branches.
inline std::int32_t whole_degrees_of_ratio(double dx, double dy, double z) noexcept {
    using namespace whole_degree_ratio_detail;
    const std::uint64_t bx = bits_of(dx);
    const std::uint64_t by = bits_of(dy);
    const std::uint64_t ax = bx & ~kSign;
    const std::uint64_t ay = by & ~kSign;
    const std::uint64_t zb = bits_of(z);
    const std::uint64_t k = (zb >> kBucketShift) & kBucketMask;
    const std::uint64_t low = kTables.low[k], high = kTables.high[k];
    const std::int32_t c = static_cast<std::int32_t>(zb > high);
    // Outside [low, high] (low <= high in every bucket) as one unsigned
    // comparison, apart from the one c takes, so that c stays in a register.
    const bool decided = ((ax - kLowestUsable) <= (kHighestUsable - kLowestUsable)) &
                         ((ay - kLowestUsable) <= (kHighestUsable - kLowestUsable)) &
                         (zb >= kLowestRatio) & ((zb - low) > (high - low));
    // The octant: the angle is c + s * atan(z) (up to the sign of dy), with
    // c 0, 90 or 180 degrees (plus under 2.1e-7) and s = +-1, so its whole
    // degree is m, 89 - m, 179 - m or 90 + m; then the sign of dy. The
    // octant's base degree (signed) and whether m is subtracted come from
    // one small table, indexed by the signs and the steepness, so that only
    // three steps follow the bucket look-up and the octant costs no branch
    // (as conditional expressions, the compiler may branch on the signs and
    // the octant, which no predictor guesses).
    const std::uint64_t octant =
        static_cast<std::uint64_t>(ay > ax) | ((bx >> 63) << 1) | ((by >> 63) << 2);
    const Octant o = kOctants[octant];
    const std::int32_t signed_whole = o.offset + (kTables.below[k] ^ o.flip) + (c ^ o.flip);
    return decided ? signed_whole : kUndecided;
}

inline std::int32_t whole_degrees_by_ratio(double dx, double dy) noexcept {
    return whole_degrees_of_ratio(dx, dy, ratio_of(dx, dy));
}

// The whole degree along an axis, or kUndecided off the axes: with one
// difference a zero and the other not a NaN, atan2 is exactly +-0, +-pi/2 or
// +-pi rounded (the special values IEEE 754 and C prescribe, which glibc and
// the portable arctangent give), whose whole degrees are 0, +-90 and +-180
// (pi/2 and pi come out 1e-7 and 2e-7 degrees above, kPi being below pi).
// For the differences the ratio decision leaves open, which are rare: it
// branches.
inline std::int32_t whole_degrees_on_axis(double dx, double dy) noexcept {
    using namespace whole_degree_ratio_detail;
    const std::uint64_t bx = bits_of(dx), by = bits_of(dy);
    const std::uint64_t ax = bx & ~kSign, ay = by & ~kSign;
    std::int32_t whole;
    if (ay == 0 && ax <= kInfinity) {
        whole = (bx >> 63) != 0 ? 180 : 0;
    } else if (ax == 0 && ay <= kInfinity) {
        whole = 90;
    } else {
        return kUndecided;
    }
    return (by >> 63) != 0 ? -whole : whole;
}

} // namespace kestrum

#endif
