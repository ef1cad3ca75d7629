#include "passes/explosion_grid.h"

#include <algorithm>
#include <cmath>

namespace kestrum {

namespace {
// Radii and centres inside these bounds are gridded; the others are tested
// against every body. Below the smallest radius the squares in the distance
// test can underflow, which would make the box margins below unsound.
constexpr double kSmallestGriddedRadius = 1e-100;
constexpr double kLargestGriddedValue = 1e15;
// ilogb of every gridded radius lies in [kLowestExponent, kHighestExponent].
constexpr int kLowestExponent = -340;
constexpr int kHighestExponent = 50;
// An explosion whose radius is this many binades above the median one is
// tested against every body instead of filling a great many cells.
constexpr int kExponentsAboveMedian = 6;

bool griddable(double r, double x, double y) noexcept {
    return r >= kSmallestGriddedRadius && r <= kLargestGriddedValue &&
           std::fabs(x) <= kLargestGriddedValue && std::fabs(y) <= kLargestGriddedValue;
}
} // namespace

ExplosionGrid::Kind ExplosionGrid::kind_of(const ExplosionColumns& e, std::size_t i,
                                           int exponent_limit) const noexcept {
    const double r = e.radius[i];
    const double x = e.x[i];
    const double y = e.y[i];
    // A radius that is not above 0 (or NaN) never passes the strict test. A
    // non-finite centre makes every distance infinite or NaN, which no
    // radius exceeds.
    if (!(r > 0.0) || !std::isfinite(x) || !std::isfinite(y)) return Kind::none;
    if (!griddable(r, x, y) || std::ilogb(r) > exponent_limit) return Kind::everywhere;
    return Kind::gridded;
}

ExplosionGrid::Box ExplosionGrid::box_of(const ExplosionColumns& e, std::size_t i) noexcept {
    // A body passes the exact test only if |centre - body| < radius, up to a
    // few roundings relative to the radius: a difference whose square could
    // lose precision to underflow (below 1e-150) is far inside any gridded
    // radius. The relative margin is a wide safety factor, and the term on
    // the centre covers the roundings of the box ends themselves.
    const double r = e.radius[i];
    const double x = e.x[i];
    const double y = e.y[i];
    const double mx = r * (1.0 + 1e-6) + std::fabs(x) * 1e-12;
    const double my = r * (1.0 + 1e-6) + std::fabs(y) * 1e-12;
    return Box{x - mx, x + mx, y - my, y + my};
}

bool ExplosionGrid::build(const ExplosionColumns& e, std::size_t body_count) noexcept {
    if (e.count >= UINT32_MAX || body_count > SIZE_MAX / 4 - e.count) return false;
    const std::size_t rows = body_count + e.count;
    if (!everywhere_.ensure(e.count)) return false;

    // The median binade of the gridded radii sets the cell size.
    std::uint32_t histogram[kHighestExponent - kLowestExponent + 1] = {};
    std::size_t candidates = 0;
    for (std::size_t i = 0; i < e.count; ++i) {
        if (kind_of(e, i, kHighestExponent) != Kind::gridded) continue;
        ++histogram[std::ilogb(e.radius[i]) - kLowestExponent];
        ++candidates;
    }
    int median_exponent = kLowestExponent;
    for (std::size_t seen = 0;; ++median_exponent) {
        seen += histogram[median_exponent - kLowestExponent];
        if (candidates == 0 || 2 * seen > candidates) break;
    }
    const int exponent_limit = median_exponent + kExponentsAboveMedian;

    // The domain is the union of the gridded boxes; nothing outside it can
    // be hit by a gridded explosion.
    everywhere_count_ = 0;
    x0_ = y0_ = HUGE_VAL;
    x1_ = y1_ = -HUGE_VAL;
    for (std::size_t i = 0; i < e.count; ++i) {
        const Kind kind = kind_of(e, i, exponent_limit);
        if (kind == Kind::everywhere) everywhere_[everywhere_count_++] = static_cast<std::uint32_t>(i);
        if (kind != Kind::gridded) continue;
        const Box box = box_of(e, i);
        x0_ = std::fmin(x0_, box.x0);
        x1_ = std::fmax(x1_, box.x1);
        y0_ = std::fmin(y0_, box.y0);
        y1_ = std::fmax(y1_, box.y1);
    }
    if (x0_ > x1_) {  // nothing gridded: an empty domain and one empty cell
        x0_ = y0_ = 0.0;
        x1_ = y1_ = -1.0;
        columns_ = rows_ = 1;
        if (!cell_start_.ensure(2) || !entries_.ensure(1)) return false;
        cell_start_[0] = cell_start_[1] = 0;
        return true;
    }
    // Cell numbers and entry offsets are 32-bit, with kNoCell kept free.
    const std::size_t cell_cap = std::min<std::size_t>(2 * rows, UINT32_MAX / 2);
    const std::size_t entry_cap = std::min<std::size_t>(3 * rows, UINT32_MAX - 1);
    if (!choose_cells(e, exponent_limit, median_exponent, cell_cap, entry_cap)) return false;
    fill(e, exponent_limit);
    return true;
}

bool ExplosionGrid::choose_cells(const ExplosionColumns& e, int exponent_limit,
                                 int median_exponent, std::size_t cell_cap,
                                 std::size_t entry_cap) noexcept {
    // Cells as wide as the median radius's binade, coarsened while the grid
    // or its entries would exceed their caps. Once a single cell covers the
    // domain every gridded explosion has one entry, which always fits.
    for (int exponent = median_exponent;; ++exponent) {
        const double inverse = std::ldexp(1.0, -exponent);
        const double columns = std::floor((x1_ - x0_) * inverse) + 1.0;
        const double rows = std::floor((y1_ - y0_) * inverse) + 1.0;
        if (!(columns * rows <= static_cast<double>(cell_cap))) continue;
        inverse_cell_ = inverse;
        columns_ = static_cast<std::uint32_t>(columns);
        rows_ = static_cast<std::uint32_t>(rows);
        const std::uint64_t entries = count_entries(e, exponent_limit);
        if (entries > entry_cap) continue;
        const std::size_t cells = std::size_t{columns_} * rows_;
        return cell_start_.ensure(cells + 1) && entries_.ensure(entries > 0 ? entries : 1);
    }
}

std::uint64_t ExplosionGrid::count_entries(const ExplosionColumns& e,
                                           int exponent_limit) const noexcept {
    std::uint64_t entries = 0;
    for (std::size_t i = 0; i < e.count; ++i) {
        if (kind_of(e, i, exponent_limit) != Kind::gridded) continue;
        const Box box = box_of(e, i);
        entries += std::uint64_t{column_of(box.x1) - column_of(box.x0) + 1} *
                   (row_of(box.y1) - row_of(box.y0) + 1);
    }
    return entries;
}

void ExplosionGrid::fill(const ExplosionColumns& e, int exponent_limit) noexcept {
    // A counting sort of (cell, explosion) pairs; scattering the explosions
    // in index order keeps every cell's list in increasing order.
    const std::size_t cells = std::size_t{columns_} * rows_;
    std::uint32_t* start = cell_start_.data();
    for (std::size_t c = 0; c <= cells; ++c) start[c] = 0;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < e.count; ++i) {
            if (kind_of(e, i, exponent_limit) != Kind::gridded) continue;
            const Box box = box_of(e, i);
            const std::uint32_t c0 = column_of(box.x0), c1 = column_of(box.x1);
            const std::uint32_t r0 = row_of(box.y0), r1 = row_of(box.y1);
            for (std::uint32_t r = r0; r <= r1; ++r) {
                for (std::uint32_t c = c0; c <= c1; ++c) {
                    const std::size_t cell = std::size_t{r} * columns_ + c;
                    if (round == 0) {
                        ++start[cell + 1];
                    } else {
                        entries_[start[cell]++] = static_cast<std::uint32_t>(i);
                    }
                }
            }
        }
        if (round == 0) {
            for (std::size_t c = 0; c < cells; ++c) start[c + 1] += start[c];
        }
    }
    // Scattering advanced every cell's start to its end, the next cell's
    // start.
    for (std::size_t c = cells; c > 0; --c) start[c] = start[c - 1];
    start[0] = 0;
}

} // namespace kestrum
