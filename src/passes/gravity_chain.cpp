#include "passes/gravity_chain.h"

#include <cmath>
#include <cstring>

namespace kestrum {

namespace {

std::uint64_t bits_of(double v) noexcept {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Inside one binade [2^(e-1), 2^e) every double is a multiple of its ulp u,
// and so is x + round(g / u) * u. When g / u is not exactly halfway between
// two integers, x + g rounds to exactly that value as long as the sum stays
// at least one ulp inside the binade: every addition then adds the same
// rounded step s, and k additions add k * s exactly. Works on the magnitude
// of x; rounding to nearest is symmetric in sign.
//
// Returns how many steps were advanced (0 when the shortcut does not apply
// at x, in which case the caller takes a single rounded step).
std::uint64_t advance_in_binade(double& x, double g, std::uint64_t steps) noexcept {
    const double a = std::fabs(x);
    // Normal magnitudes with a normal ulp, and a step smaller than x.
    if (!(a >= 0x1p-969 && a <= 0x1p+1020) || !(std::fabs(g) < a)) return 0;
    const double h = x < 0.0 ? -g : g;  // the step seen by the magnitude
    int e;
    (void)std::frexp(a, &e);
    const double u = std::ldexp(1.0, e - 53);
    const double scaled = h / u;  // exact: |h| < a, so |scaled| < 2^53
    const double whole = std::floor(scaled);
    if (scaled - whole == 0.5) return 0;  // a tie: rounding depends on x's last bit
    const std::int64_t step = static_cast<std::int64_t>(std::nearbyint(scaled));
    const std::int64_t units = static_cast<std::int64_t>(a / u);  // in [2^52, 2^53)
    constexpr std::int64_t lowest = (std::int64_t{1} << 52) + 1;
    constexpr std::int64_t highest = (std::int64_t{1} << 53) - 1;
    std::uint64_t room;
    if (step > 0) {
        room = units >= highest ? 0 : static_cast<std::uint64_t>((highest - units) / step);
    } else if (step < 0) {
        room = units <= lowest ? 0 : static_cast<std::uint64_t>((units - lowest) / -step);
    } else if (h < 0.0 && units == lowest - 1) {
        // At the bottom of the binade a shrinking sum rounds with the finer
        // ulp of the binade below, where less than half of u can still move x.
        room = 0;
    } else {
        room = steps;  // every addition rounds back to x
    }
    const std::uint64_t taken = room < steps ? room : steps;
    if (taken == 0) return 0;
    const double moved = static_cast<double>(units + static_cast<std::int64_t>(taken) * step) * u;
    x = x < 0.0 ? -moved : moved;
    return taken;
}

} // namespace

double advance(double x, double g, std::uint64_t steps) noexcept {
    while (steps > 0) {
        const std::uint64_t taken = advance_in_binade(x, g, steps);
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
