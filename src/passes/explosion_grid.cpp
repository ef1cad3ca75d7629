#include "passes/explosion_grid.h"
#include "core/real_magnitude.h"

#include <algorithm>
#include <cmath>

// The vectorised cells are for x86-64, where SSE2 is the baseline. On
// 32-bit x86 (where SSE2 is an option the build adds) MinGW's compiler
// gives the intrinsic loop, in its realigned stack frame, a reference to the
// C++ personality routine, which links the C++ runtime and its x87
// formatting code into the DLL; 32-bit builds keep the plain loop.
#if defined(__SSE2__) && (defined(__x86_64__) || defined(_M_X64))
#define KESTRUM_SSE2_CELLS 1
#include <emmintrin.h>
#include <immintrin.h>
#endif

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
        !entries_.ensure(entry_cap) || !reached_.ensure(cell_cap + 1)) {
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
    for (std::size_t c = 0; c < cells; ++c) {
        const std::uint32_t listed = cell_start_[c + 1] - cell_start_[c];
        reached_[c] = listed != 0 ? 1 : 0;
        most = std::max(most, listed);
    }
    most_listed_ = most;
}

#if defined(KESTRUM_SSE2_CELLS)
namespace {
// The grid steps of four coordinates from `start`, clamped to [0, last] (a
// NaN to 0) and truncated, as CellFrame::column_of and row_of compute them:
// maxpd(u, 0) is u > 0 ? u : 0, minpd(u, last) is u < last ? u : last, and
// cvttpd2dq truncates as the cast does.
__m128i grid_steps(const double* v, __m128d start, __m128d inverse, __m128d last) noexcept {
    const __m128d zero = _mm_setzero_pd();
    __m128d a = _mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(v), start), inverse);
    __m128d b = _mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(v + 2), start), inverse);
    a = _mm_min_pd(_mm_max_pd(a, zero), last);
    b = _mm_min_pd(_mm_max_pd(b, zero), last);
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(a), _mm_cvttpd_epi32(b));
}

// Where the processor has AVX2 (asked once, when the library is loaded),
// eight points at a time: the same operations in wider registers (vmaxpd,
// vminpd and vcvttpd2dq as maxpd, minpd and cvttpd2dq), and a 32-bit
// multiply for row * columns + column, so the same cells.
bool has_avx2() noexcept {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
const bool kAvx2 = has_avx2();

__attribute__((target("avx2"))) __m128i grid_steps4(const double* v, __m256d start, __m256d inverse,
                                                    __m256d last) noexcept {
    __m256d a = _mm256_mul_pd(_mm256_sub_pd(_mm256_loadu_pd(v), start), inverse);
    a = _mm256_min_pd(_mm256_max_pd(a, _mm256_setzero_pd()), last);
    return _mm256_cvttpd_epi32(a);
}

// Returns how many of the n points it took (a multiple of eight).
__attribute__((target("avx2"))) std::size_t clamped_cells_avx2(
    double x0, double y0, double inverse_cell, double last_column, double last_row,
    std::int32_t columns, const double* xs, const double* ys, std::size_t n,
    std::uint32_t* cells) noexcept {
    const __m256d start_x = _mm256_set1_pd(x0);
    const __m256d start_y = _mm256_set1_pd(y0);
    const __m256d inverse = _mm256_set1_pd(inverse_cell);
    const __m256d last_x = _mm256_set1_pd(last_column);
    const __m256d last_y = _mm256_set1_pd(last_row);
    const __m256i width = _mm256_set1_epi32(columns);
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256i column = _mm256_set_m128i(grid_steps4(xs + k + 4, start_x, inverse, last_x),
                                                grid_steps4(xs + k, start_x, inverse, last_x));
        const __m256i row = _mm256_set_m128i(grid_steps4(ys + k + 4, start_y, inverse, last_y),
                                             grid_steps4(ys + k, start_y, inverse, last_y));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells + k),
                            _mm256_add_epi32(_mm256_mullo_epi32(row, width), column));
    }
    return k;
}
} // namespace
#endif

void ExplosionGrid::clamped_cells_of(const double* xs, const double* ys, std::size_t n,
                                     std::uint32_t* cells) const noexcept {
    const CellFrame f = frame_;
    std::size_t k = 0;
#if defined(KESTRUM_SSE2_CELLS)
    if (kAvx2) {
        k = clamped_cells_avx2(f.x0, f.y0, f.inverse_cell, f.last_column, f.last_row, f.columns, xs,
                               ys, n, cells);
    }
    // Four points at a time in SSE2 registers, with the same operations as
    // CellFrame::clamped_cell and so the same cells. Where both the column
    // and the row fit in 15 bits, a column and a row share a 32-bit lane and
    // one pmaddwd forms row * columns + column exactly (SSE2 has no 32-bit
    // multiply of four lanes).
    if (f.columns <= 32767 && f.last_row <= 32767.0) {
        const __m128d x0 = _mm_set1_pd(f.x0);
        const __m128d y0 = _mm_set1_pd(f.y0);
        const __m128d inverse = _mm_set1_pd(f.inverse_cell);
        const __m128d last_column = _mm_set1_pd(f.last_column);
        const __m128d last_row = _mm_set1_pd(f.last_row);
        const __m128i weights = _mm_set1_epi32(f.columns << 16 | 1);
        for (; k + 4 <= n; k += 4) {
            const __m128i column = grid_steps(xs + k, x0, inverse, last_column);
            const __m128i row = grid_steps(ys + k, y0, inverse, last_row);
            const __m128i pair = _mm_or_si128(column, _mm_slli_epi32(row, 16));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + k), _mm_madd_epi16(pair, weights));
        }
    }
#endif
    for (; k < n; ++k) cells[k] = f.clamped_cell(xs[k], ys[k]);
}

} // namespace kestrum
