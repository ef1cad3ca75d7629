#include "passes/explosion_grid.h"
#include "core/real_magnitude.h"

#include <algorithm>
#include <cmath>

namespace kestrum {

namespace {
// Radii and centres inside these bounds are gridded; the others are tested
// against every body. Below the smallest radius the squares in the distance
// test can underflow, which would make the margins below unsound.
constexpr double kSmallestGriddedRadius = 1e-100;
constexpr double kLargestGriddedValue = 1e15;
// ilogb of every gridded radius lies in [kLowestExponent, kHighestExponent].
constexpr int kLowestExponent = -340;
constexpr int kHighestExponent = 50;
// An explosion whose radius is this many binades above the median one is
// tested against every body instead of filling a great many cells.
constexpr int kExponentsAboveMedian = 6;
// Cells are this many binades below the median radius (a cell's side is
// then between half the median radius and the whole of it): small enough
// that the cells a circle reaches hug it, large enough that few pushes carry
// a body into another cell.
constexpr int kCellBinadesBelowMedian = 0;

bool griddable(double r, double x, double y) noexcept {
    return r >= kSmallestGriddedRadius && r <= kLargestGriddedValue &&
           magnitude(x) <= kLargestGriddedValue && magnitude(y) <= kLargestGriddedValue;
}

} // namespace

ExplosionGrid::Kind ExplosionGrid::kind_of(const ExplosionColumns& e, std::size_t i,
                                           int exponent_limit) noexcept {
    const double r = e.radius[i];
    const double x = e.x[i];
    const double y = e.y[i];
    // A radius that is not above 0 (or NaN) never passes the strict test. A
    // non-finite centre makes every distance infinite or NaN, which no
    // radius exceeds.
    if (!(r > 0.0) || !std::isfinite(x) || !std::isfinite(y)) return Kind::none;
    if (!griddable(r, x, y) || binary_exponent(r) > exponent_limit) return Kind::everywhere;
    return Kind::gridded;
}

bool ExplosionGrid::build(const ExplosionColumns& e, std::size_t body_count) noexcept {
    if (e.count >= UINT32_MAX || body_count > SIZE_MAX / 4 - e.count) return false;
    // Cell numbers and entry offsets are 32-bit. The scratch is sized by the
    // caps, which depend only on the table sizes, so a pass on tables that
    // did not grow allocates nothing, wherever the explosions are.
    const std::size_t rows = body_count + e.count;
    const std::size_t cell_cap = std::min<std::size_t>(2 * rows, UINT32_MAX / 2);
    const std::size_t entry_cap = std::min<std::size_t>(3 * rows, UINT32_MAX / 2);
    cell_capacity_ = cell_cap + 1;
    if (!everywhere_.ensure(e.count) || !cell_start_.ensure(cell_cap + 2) ||
        !entries_.ensure(entry_cap) || !reached_.ensure((cell_cap + 1) / 64 + 1)) {
        return false;
    }

    // The median binade of the gridded radii sets the cell size.
    std::uint32_t histogram[kHighestExponent - kLowestExponent + 1] = {};
    std::size_t candidates = 0;
    for (std::size_t i = 0; i < e.count; ++i) {
        if (kind_of(e, i, kHighestExponent) != Kind::gridded) continue;
        ++histogram[binary_exponent(e.radius[i]) - kLowestExponent];
        ++candidates;
    }
    int median_exponent = kLowestExponent;
    for (std::size_t seen = 0;; ++median_exponent) {
        seen += histogram[median_exponent - kLowestExponent];
        if (candidates == 0 || 2 * seen > candidates) break;
    }
    const int exponent_limit = median_exponent + kExponentsAboveMedian;

    // The domain is the union of the gridded reaches; nothing outside it can
    // be hit by a gridded explosion.
    everywhere_count_ = 0;
    active_count_ = 0;
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (std::size_t i = 0; i < e.count; ++i) {
        const Kind kind = kind_of(e, i, exponent_limit);
        if (kind == Kind::everywhere)
            everywhere_[everywhere_count_++] = static_cast<std::uint32_t>(i);
        if (kind != Kind::none) ++active_count_;
        if (kind != Kind::gridded) continue;
        const Reach reach = reach_of(e, i);
        x0 = std::min(x0, reach.x - reach.mx);
        x1 = std::max(x1, reach.x + reach.mx);
        y0 = std::min(y0, reach.y - reach.my);
        y1 = std::max(y1, reach.y + reach.my);
    }
    frame_ = CellFrame{};
    columns_ = rows_ = 1;
    if (x0 > x1) {
        // Nothing gridded: a one-point domain whose only cell lists nothing.
        cell_start_[0] = cell_start_[1] = cell_start_[2] = 0;
        mark_reached_cells();
        return true;
    }
    frame_.x0 = x0;
    frame_.x1 = x1;
    frame_.y0 = y0;
    frame_.y1 = y1;
    choose_cells(e, exponent_limit, median_exponent - kCellBinadesBelowMedian, cell_cap, entry_cap);
    fill(e, exponent_limit);
    return true;
}

void ExplosionGrid::choose_cells(const ExplosionColumns& e, int exponent_limit, int first_exponent,
                                 std::size_t cell_cap, std::size_t entry_cap) noexcept {
    // Cells are coarsened while the grid, or the cells of the gridded
    // explosions' boxes (which bound the entries), would exceed their caps.
    // Once one cell covers the domain every gridded explosion has one box
    // cell, which always fits.
    for (int exponent = first_exponent;; ++exponent) {
        const double inverse = power_of_two(-exponent);
        const double columns = std::floor((frame_.x1 - frame_.x0) * inverse) + 1.0;
        const double rows = std::floor((frame_.y1 - frame_.y0) * inverse) + 1.0;
        if (!(columns * rows <= static_cast<double>(cell_cap))) continue;
        cell_size_ = power_of_two(exponent);
        frame_.inverse_cell = inverse;
        frame_.last_column = columns - 1.0;
        frame_.last_row = rows - 1.0;
        columns_ = static_cast<std::uint32_t>(columns);
        rows_ = static_cast<std::uint32_t>(rows);
        frame_.columns = static_cast<std::int32_t>(columns_);
        std::uint64_t box_cells = 0;
        for (std::size_t i = 0; i < e.count; ++i) {
            if (kind_of(e, i, exponent_limit) != Kind::gridded) continue;
            const Reach r = reach_of(e, i);
            const std::int32_t columns_spanned =
                frame_.column_of(r.x + r.mx) - frame_.column_of(r.x - r.mx) + 1;
            const std::int32_t rows_spanned =
                frame_.row_of(r.y + r.my) - frame_.row_of(r.y - r.my) + 1;
            box_cells += std::uint64_t{static_cast<std::uint32_t>(columns_spanned)} *
                         static_cast<std::uint32_t>(rows_spanned);
        }
        if (box_cells > entry_cap) continue;
        frame_.outside_cell = static_cast<std::int32_t>(columns_ * rows_);
        return;
    }
}

void ExplosionGrid::fill(const ExplosionColumns& e, int exponent_limit) noexcept {
    // A counting sort of (cell, explosion) pairs; scattering the explosions
    // in index order keeps every cell's list in increasing order. The extra
    // cell for outside points gets no entries.
    std::uint32_t* start = cell_start_.data();
    const std::size_t cells = static_cast<std::size_t>(frame_.outside_cell);
    for (std::size_t c = 0; c <= cells + 1; ++c) start[c] = 0;
    for (std::size_t i = 0; i < e.count; ++i) {
        if (kind_of(e, i, exponent_limit) != Kind::gridded) continue;
        for_each_run(e, i, [start](std::uint32_t first, std::uint32_t last) {
            for (std::uint32_t cell = first; cell <= last; ++cell) ++start[cell + 1];
        });
    }
    for (std::size_t c = 0; c <= cells; ++c) start[c + 1] += start[c];
    std::uint32_t* entries = entries_.data();
    for (std::size_t i = 0; i < e.count; ++i) {
        if (kind_of(e, i, exponent_limit) != Kind::gridded) continue;
        const std::uint32_t index = static_cast<std::uint32_t>(i);
        for_each_run(e, i, [start, entries, index](std::uint32_t first, std::uint32_t last) {
            for (std::uint32_t cell = first; cell <= last; ++cell) entries[start[cell]++] = index;
        });
    }
    // Scattering advanced every cell's start to the next cell's start.
    for (std::size_t c = cells; c > 0; --c) start[c] = start[c - 1];
    start[0] = 0;
    mark_reached_cells();
}

void ExplosionGrid::mark_reached_cells() noexcept {
    const std::size_t cells = static_cast<std::size_t>(frame_.outside_cell) + 1;
    std::uint32_t most = 0;
    // A word of the bitmap at a time, built in a register.
    for (std::size_t w = 0; w <= cells / 64; ++w) {
        std::uint64_t word = 0;
        const std::size_t end = std::min(cells, 64 * w + 64);
        for (std::size_t c = 64 * w; c < end; ++c) {
            const std::uint32_t listed = cell_start_[c + 1] - cell_start_[c];
            word |= std::uint64_t{listed != 0} << (c & 63);
            most = std::max(most, listed);
        }
        reached_[w] = word;
    }
    most_listed_ = most;
}

} // namespace kestrum
