#include "passes/gravity_chain.h"

#include <cmath>
#include <cstdint>

#include "core/double_bits.h"
#include "core/real_magnitude.h"

namespace kestrum {

namespace {

// Inside one binade [2^(e-1), 2^e) every double is a multiple of its ulp u,
// and so is x + round(g / u) * u. When g / u is not exactly halfway between
// two integers, x + g rounds to exactly that value as long as the sum stays
// at least one ulp inside the binade: every addition then adds the same
// rounded step, and k additions add k steps exactly. Works on the magnitude
// of x; rounding to nearest is symmetric in sign.
//
// All the integers involved are below 2^53 and are held in doubles, where
// they are exact (and where 32-bit x86 needs no x87 conversions).
//
// Returns how many steps were advanced (0 when the shortcut does not apply
// at x, in which case the caller takes a single rounded step).
std::int32_t advance_in_binade(double& x, double g, std::int32_t steps) noexcept {
    const double a = magnitude(x);
    // Normal magnitudes with a normal ulp, and a step smaller than x.
    if (!(a >= 0x1p-969 && a <= 0x1p+1020) || !(magnitude(g) < a)) return 0;
    const double h = x < 0.0 ? -g : g; // the step seen by the magnitude
    const std::uint64_t exponent = bits_of(a) >> 52;
    const double u = from_bits((exponent - 52) << 52); // the ulp of a
    // 1 / u, a power of two as well (a's exponent lies well inside the
    // range where both are normal): multiplying by it divides by u exactly.
    const double per_u = from_bits((2098 - exponent) << 52);
    const double scaled = h * per_u; // exact, and |scaled| < 2^53
    double step; // scaled rounded to the nearest integer
    if (magnitude(scaled) < 0x1p51) {
        // Added to 1.5 * 2^52 it rounds to an integer, where the ulp is 1;
        // the differences are exact.
        const double nearest = (scaled + 0x1.8p52) - 0x1.8p52;
        if (magnitude(scaled - nearest) == 0.5) return 0; // a tie: rounding depends on x's last bit
        step = nearest;
    } else {
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole; // exact
        if (fraction == 0.5) return 0;
        step = fraction < 0.5 ? whole : whole + 1.0;
    }
    const double units = a * per_u; // an integer in [2^52, 2^53)
    const double lowest = 0x1p52 + 1.0, highest = 0x1p53 - 1.0;
    // Most calls stay in the binade for all their steps: then the sum after
    // all of them lies within [lowest, highest], which settles it without
    // working out the room. (Computed, it lies there only where it is
    // exact: a product of 2^53 or more in magnitude puts the sum at 2^53 or
    // more, or below zero; a smaller one is an exact integer, and so is the
    // sum wherever it is below 2^53.)
    const double end = units + step * static_cast<double>(steps);
    if (end >= lowest && end <= highest) {
        const double moved = end * u;
        x = x < 0.0 ? -moved : moved;
        return steps;
    }
    double room; // how many steps keep the sum within [lowest, highest]
    if (step > 0.0) {
        room = std::floor((highest - units) / step);
        if (units + room * step > highest) room -= 1.0; // the quotient rounded up
    } else if (step < 0.0) {
        room = std::floor((units - lowest) / -step);
        if (units + room * step < lowest) room -= 1.0;
    } else {
        // Every addition rounds back to x, provided x itself is one ulp
        // inside: at the bottom of a binade the finer ulp below catches a
        // step toward zero.
        room = units >= lowest && units <= highest ? steps : 0.0;
    }
    if (!(room >= 1.0)) return 0;
    const double taken = room < steps ? room : static_cast<double>(steps);
    const double moved = (units + taken * step) * u;
    x = x < 0.0 ? -moved : moved;
    return static_cast<std::int32_t>(taken);
}

} // namespace

double advance(double x, double g, std::int32_t steps) noexcept {
    if (steps <= 0) return x;
    // A NaN first operand gives itself back, quieted. Spelled out because a
    // compiler may put the operands of x + g either way round, and with two
    // NaNs the first one decides the result.
    if (std::isnan(x)) return from_bits(bits_of(x) | (std::uint64_t{1} << 51));
    while (steps > 0) {
        const std::int32_t taken = advance_in_binade(x, g, steps);
        if (taken > 0) {
            steps -= taken;
            continue;
        }
        const double next = x + g;
        --steps;
        // An addition that changes nothing changes nothing ever after (this
        // also ends chains that reached an infinity or a NaN).
        if (bits_of(next) == bits_of(x)) return next;
        x = next;
    }
    return x;
}

} // namespace kestrum
