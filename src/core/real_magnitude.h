// Magnitude, smaller and larger of reals, binary exponent and powers of two,
// computed exactly as std::fabs, std::fmin, std::fmax, std::ilogb and
// std::ldexp(1.0, e) define them, but by bits and SSE comparisons. On
// 32-bit x86 compilers implement std::fabs with the x87 instruction fabs
// when the operand sits in memory (loading it with fld, which quiets a
// signalling NaN and raises flags), and the cross toolchain's fmin and fmax
// (and ilogb, ldexp) are x87 code: the library uses these instead, so that no 32-bit build
// executes x87 arithmetic.
#ifndef KESTRUM_CORE_REAL_MAGNITUDE_H
#define KESTRUM_CORE_REAL_MAGNITUDE_H

#include <climits>
#include <cstdint>

#include "core/double_bits.h"

namespace kestrum {

// |value|: the sign bit cleared, every other bit kept (NaN payloads too).
inline double magnitude(double value) noexcept {
    return from_bits(bits_of(value) & 0x7FFFFFFFFFFFFFFFULL);
}

// The bits of |value|, as an integer: for reals without a sign integer
// order is their order, and a NaN's bits lie above every other real's, so
// range checks can be made on them without leaving the integer unit.
inline std::uint64_t magnitude_bits(double value) noexcept {
    return bits_of(value) & 0x7FFFFFFFFFFFFFFFULL;
}

inline bool is_nan_bits(double value) noexcept {
    return (bits_of(value) & 0x7FFFFFFFFFFFFFFFULL) > 0x7FF0000000000000ULL;
}

// std::fmin: the smaller of two reals; a NaN operand gives the other one
// (a signalling NaN too, for which C libraries differ).
inline double smaller_of(double a, double b) noexcept {
    if (is_nan_bits(a)) return b;
    if (is_nan_bits(b)) return a;
    return b < a ? b : a;
}

// std::fmax: the larger of two reals; a NaN operand gives the other one.
inline double larger_of(double a, double b) noexcept {
    if (is_nan_bits(a)) return b;
    if (is_nan_bits(b)) return a;
    return a < b ? b : a;
}

// std::ilogb: the exponent of a finite nonzero real (subnormals included);
// INT_MIN for zero (as glibc gives) and INT_MAX for infinities and NaNs.
inline int binary_exponent(double value) noexcept {
    const std::uint64_t bits = bits_of(value) & 0x7FFFFFFFFFFFFFFFULL;
    const int field = static_cast<int>(bits >> 52);
    if (field == 0x7FF) return INT_MAX;
    if (field != 0) return field - 1023;
    if (bits == 0) return INT_MIN;
    return (63 - __builtin_clzll(bits)) - 1074;
}

// std::ldexp(1.0, exponent): 2^exponent, subnormal below 2^-1022, zero
// below 2^-1074 and infinite above 2^1023.
inline double power_of_two(int exponent) noexcept {
    if (exponent > 1023) return from_bits(0x7FF0000000000000ULL);
    if (exponent >= -1022) return from_bits(static_cast<std::uint64_t>(exponent + 1023) << 52);
    if (exponent >= -1074) return from_bits(std::uint64_t{1} << (exponent + 1074));
    return 0.0;
}

} // namespace kestrum

#endif
