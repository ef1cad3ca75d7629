#include "passes/particle_strips.h"

#include <cmath>

#include "core/real_magnitude.h"
#include "passes/particle_grid.h"

namespace kestrum {

namespace {

// A strip's width against a typical box's half-side.
constexpr double kWidthShare = 1.0;
// What a candidate costs the grid (its list walk and the set of candidates)
// against one word of one strip read by a query, about.
constexpr double kCandidateWords = 2.8;
// The largest share of the extent's area a typical box may meet: beyond it
// a query finds most of the particles, and the grid's loops read them
// straight from its nodes.
constexpr double kLargestShare = 0.45;
// What the estimate adds to a typical box's half-side for the moves of a
// loop's particle (a query's strips serve it until its reach leaves them):
// at least kLeastDrift (a push moves a particle by one unit), and a share
// of the largest radius. It also sets the strips' width.
constexpr double kLeastDrift = 1.0;
constexpr double kDriftShare = 0.2;
// The radii the strips take: one class, the largest at most this many times
// the smallest (all positive); the grid's levels serve wider spreads.
constexpr double kRadiusSpread = 4.0;
// How many particles the first look at a scene takes, spread evenly.
constexpr std::size_t kSample = 256;

// How many strips of about `width` cut an extent (at least 1, at most
// kMaxStrips), and the scale that maps the extent onto them.
void cut(double extent, double width, std::int32_t& strips, double& scale) noexcept {
    const double wanted = std::ceil(extent / width);
    strips = wanted >= ParticleStrips::kMaxStrips ? ParticleStrips::kMaxStrips
             : wanted >= 1.0                      ? static_cast<std::int32_t>(wanted)
                                                  : 1;
    scale = static_cast<double>(strips) / extent;
    if (!(extent > 0.0) || !std::isfinite(scale)) {
        strips = 1;
        scale = 1.0;
    }
}

// What the strips' choice looks at: the extent and the radii of the
// particles the strips would hold, and how many they are.
struct Spread {
    double lo_x = HUGE_VAL, hi_x = -HUGE_VAL, lo_y = HUGE_VAL, hi_y = -HUGE_VAL;
    double smallest = HUGE_VAL, largest = -HUGE_VAL, sum = 0.0;
    std::size_t held = 0;
    void take(double x, double y, double r) noexcept {
        lo_x = x < lo_x ? x : lo_x;
        hi_x = x > hi_x ? x : hi_x;
        lo_y = y < lo_y ? y : lo_y;
        hi_y = y > hi_y ? y : hi_y;
        smallest = r < smallest ? r : smallest;
        largest = r > largest ? r : largest;
        sum += r;
        ++held;
    }
};

// The strips a spread calls for (columns, rows and their scales), or
// false where the estimate prefers the grid: a box of a typical half-side
// around a particle, and the particles of the strips it meets if they
// spread evenly, against the words a query reads. `count` particles in
// all, `held` of them (as the spread's share says) within the strips.
struct Cut {
    std::int32_t columns = 1, rows = 1;
    double scale_x = 1.0, scale_y = 1.0;
};
bool choose(const Spread& s, double held, std::size_t count, Cut& c) noexcept {
    if (s.held == 0 || !(s.smallest > 0.0) || s.largest > kRadiusSpread * s.smallest) return false;
    // (Comparisons rather than fmin and fmax, which 32-bit MinGW takes from
    // an x87 libm; no operand here is NaN.)
    const double drift =
        kDriftShare * s.largest > kLeastDrift ? kDriftShare * s.largest : kLeastDrift;
    const double half = s.sum / static_cast<double>(s.held) + s.largest + drift;
    cut(s.hi_x - s.lo_x, half * kWidthShare, c.columns, c.scale_x);
    cut(s.hi_y - s.lo_y, half * kWidthShare, c.rows, c.scale_y);
    // (How many strips such a box meets, about.)
    auto met = [&](std::int32_t strips, double scale) {
        const double most = 2.0 * half * scale + 1.0;
        return most < static_cast<double>(strips) ? most : static_cast<double>(strips);
    };
    const double met_x = met(c.columns, c.scale_x), met_y = met(c.rows, c.scale_y);
    const double share = met_x / c.columns * (met_y / c.rows);
    const double words = static_cast<double>(count / 64 + 1);
    return share <= kLargestShare && held * share * kCandidateWords >= words * (met_x + met_y);
}

} // namespace

bool ParticleStrips::build(const double* x, const double* y, const double* r,
                           std::size_t count) noexcept {
    if (count == 0 || count > kMaxParticles) return false;
    // A first look at a sample, to leave most scenes the strips do not
    // suit at the cost of a few hundred particles.
    {
        Spread sample;
        const std::size_t stride = count / kSample + 1;
        std::size_t looked = 0;
        for (std::size_t p = 0; p < count; p += stride, ++looked) {
            if (holds(x[p], y[p], r[p])) sample.take(x[p], y[p], r[p]);
        }
        Cut unused;
        const double held = static_cast<double>(sample.held) * static_cast<double>(count) /
                            static_cast<double>(looked);
        if (!choose(sample, held, count, unused)) return false;
    }
    Spread all;
    for (std::size_t p = 0; p < count; ++p) {
        if (!holds(x[p], y[p], r[p])) {
            // A finite position with a radius of +infinity reaches every
            // particle: the grid keeps it apart.
            if (std::isfinite(x[p]) && std::isfinite(y[p]) && r[p] == HUGE_VAL) return false;
            continue;
        }
        // Beyond the grid's working range a coordinate leaves the pass to
        // the grid, which keeps such particles apart.
        if (magnitude(x[p]) > ParticleGrid::kWorkingRange ||
            magnitude(y[p]) > ParticleGrid::kWorkingRange) {
            return false;
        }
        all.take(x[p], y[p], r[p]);
    }
    Cut c;
    if (!choose(all, static_cast<double>(all.held), count, c)) return false;
    const std::size_t words = count / 64 + 1;
    if (!bits_.ensure(static_cast<std::size_t>(c.columns + c.rows) * words)) return false;
    words_ = words;
    columns_ = c.columns;
    rows_ = c.rows;
    origin_x_ = all.lo_x;
    origin_y_ = all.lo_y;
    scale_x_ = c.scale_x;
    scale_y_ = c.scale_y;
    largest_radius_ = all.largest;
    for (std::size_t w = 0; w < static_cast<std::size_t>(columns_ + rows_) * words; ++w) bits_[w] = 0;
    for (std::size_t p = 0; p < count; ++p) {
        if (holds(x[p], y[p], r[p])) put_in(static_cast<std::int32_t>(p), x[p], y[p]);
    }
    return true;
}

} // namespace kestrum
