// An index of the explosions of one pass by the cells of a uniform grid.
//
// A body is hit only when it lies strictly inside an explosion's radius, so
// it can only be hit by explosions whose (slightly widened) circle contains
// it. The grid lists, for every cell, the explosions whose widened circle
// may meet the cell, in increasing index order. Explosions that cannot be
// gridded safely (infinite, huge or tiny radius, huge centre) are listed
// once as reaching everywhere; explosions that provably hit nothing (radius
// not above 0, non-finite centre) are left out altogether.
//
// The widening covers every rounding of the exact distance test with a wide
// margin, and the cell of a point is a monotone function of its
// coordinates, so a body that an explosion can hit always falls in a cell
// that lists the explosion: the grid never misses a hit, and the exact test
// decides every candidate.
#ifndef KESTRUM_PASSES_EXPLOSION_GRID_H
#define KESTRUM_PASSES_EXPLOSION_GRID_H

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/real_magnitude.h"
#include "passes/columns.h"
#include "passes/scratch.h"

namespace kestrum {

// A run of explosion indices in increasing order.
struct ExplosionList {
    const std::uint32_t* begin;
    const std::uint32_t* end;
};

class ExplosionGrid {
public:
    // Indexes `explosions` for a pass over `body_count` bodies. Scratch stays
    // within 25 bytes per row of both tables (plus a few words). False when
    // the scratch memory cannot be had or the table is too large to index by
    // 32-bit numbers.
    bool build(const ExplosionColumns& explosions, std::size_t body_count) noexcept;

    // The cell holding (x, y). Points outside every gridded circle's box
    // (and points that are not finite) share one extra cell with no
    // explosions.
    std::uint32_t cell_of(double x, double y) const noexcept { return frame_.cell(x, y); }

    // cell_of for n points at once, in a loop that compilers vectorize.
    void cells_of(const double* xs, const double* ys, std::size_t n,
                  std::uint32_t* cells) const noexcept {
        const CellFrame frame = frame_;
        for (std::size_t k = 0; k < n; ++k) cells[k] = frame.cell(xs[k], ys[k]);
    }

    // For n points at once: cell_of for every point inside the grid's
    // domain, and for one outside it (which no gridded explosion can hit)
    // the grid cell its coordinates clamp to, instead of the cell of
    // outside points. Cheaper than cells_of (no test of the domain); for
    // uses where a point outside may be taken as in any cell.
    void clamped_cells_of(const double* xs, const double* ys, std::size_t n,
                          std::uint32_t* cells) const noexcept;

    // Whether any gridded explosion may reach points of `cell`: 1 or 0.
    // Read from one byte per cell, which stays in cache where the offsets
    // (4 bytes per cell) would not, and takes one load (a bit would take a
    // load and two shifts).
    std::uint8_t reaches(std::uint32_t cell) const noexcept { return reached_[cell]; }

    // How many gridded explosions may reach points of `cell`.
    std::uint32_t listed(std::uint32_t cell) const noexcept {
        return cell_start_[cell + 1] - cell_start_[cell];
    }

    // How many explosions can hit anything: the gridded ones and those tested
    // against every body.
    std::size_t active_count() const noexcept { return active_count_; }

    // The most gridded explosions any one cell lists.
    std::uint32_t most_listed() const noexcept { return most_listed_; }

    // The gridded explosions that may reach points of `cell`.
    ExplosionList in_cell(std::uint32_t cell) const noexcept {
        const std::uint32_t* entries = entries_.data();
        return ExplosionList{entries + cell_start_[cell], entries + cell_start_[cell + 1]};
    }

    // The explosions that are tested against every body.
    ExplosionList everywhere() const noexcept {
        return ExplosionList{everywhere_.data(), everywhere_.data() + everywhere_count_};
    }

    // Cells are numbered from 0 to cell_count() - 1 (the last is the cell of
    // outside points), which never exceeds cell_capacity() - 1: the capacity
    // depends only on the table sizes build() was given.
    std::size_t cell_count() const noexcept {
        return static_cast<std::size_t>(frame_.outside_cell) + 1;
    }
    std::size_t cell_capacity() const noexcept { return cell_capacity_; }

    // Calls visit(first, last) for runs of consecutive cells first..last of
    // one grid row that together are exactly the cells whose lists hold
    // gridded explosion i.
    template <typename Visit>
    void for_each_run(const ExplosionColumns& e, std::size_t i, Visit visit) const noexcept;

private:
    enum class Kind { none, everywhere, gridded };
    static Kind kind_of(const ExplosionColumns& e, std::size_t i, int exponent_limit) noexcept;
    // Sets the cell size and the grid's extent within the caps.
    void choose_cells(const ExplosionColumns& e, int exponent_limit, int first_exponent,
                      std::size_t cell_cap, std::size_t entry_cap) noexcept;
    // The widened reach of an explosion along each axis. A body passes the
    // exact test only if its true distance from the centre is below the
    // radius, up to a few roundings relative to the radius: a difference
    // whose square could lose precision to underflow (below 1e-150) is far
    // inside any gridded radius. The relative margin is a wide safety
    // factor, and the term on the centre covers the roundings of the box
    // ends computed from it.
    struct Reach {
        double x, y, mx, my;
    };
    static Reach reach_of(const ExplosionColumns& e, std::size_t i) noexcept {
        const double r = e.radius[i];
        const double x = e.x[i];
        const double y = e.y[i];
        return Reach{x, y, r * (1.0 + 1e-6) + magnitude(x) * 1e-12,
                     r * (1.0 + 1e-6) + magnitude(y) * 1e-12};
    }
    // The distance from v to the interval [lo, hi], 0 inside it.
    static double outside_by(double v, double lo, double hi) noexcept {
        return v < lo ? lo - v : (v > hi ? v - hi : 0.0);
    }
    void fill(const ExplosionColumns& e, int exponent_limit) noexcept;
    void mark_reached_cells() noexcept;

    // Where the cells lie, as plain values. A coordinate's grid column is its
    // offset from the domain's start in cells, clamped into the grid (a NaN
    // becomes 0) before the conversion, which is therefore always defined;
    // it never decreases as the coordinate grows. Written without branches.
    struct CellFrame {
        double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
        double inverse_cell = 1.0; // a power of two
        double last_column = 0.0, last_row = 0.0;
        std::int32_t columns = 1;
        std::int32_t outside_cell = 1; // columns * rows

        std::int32_t column_of(double x) const noexcept {
            double u = (x - x0) * inverse_cell;
            u = u > 0.0 ? u : 0.0;
            u = u < last_column ? u : last_column;
            return static_cast<std::int32_t>(u);
        }
        std::int32_t row_of(double y) const noexcept {
            double v = (y - y0) * inverse_cell;
            v = v > 0.0 ? v : 0.0;
            v = v < last_row ? v : last_row;
            return static_cast<std::int32_t>(v);
        }
        std::uint32_t clamped_cell(double x, double y) const noexcept {
            return static_cast<std::uint32_t>(row_of(y) * columns + column_of(x));
        }
        std::uint32_t cell(double x, double y) const noexcept {
            const bool inside = (x >= x0) & (x <= x1) & (y >= y0) & (y <= y1);
            const std::int32_t c = row_of(y) * columns + column_of(x);
            return static_cast<std::uint32_t>(inside ? c : outside_cell);
        }
    };

    CellFrame frame_;
    double cell_size_ = 1.0; // a power of two
    std::uint32_t columns_ = 1, rows_ = 1;
    std::size_t everywhere_count_ = 0;
    std::size_t active_count_ = 0;
    std::uint32_t most_listed_ = 0;
    std::size_t cell_capacity_ = 1;
    ScratchArray<std::uint32_t> cell_start_; // cells + 2 offsets into entries_
    ScratchArray<std::uint32_t> entries_;    // explosion indices, cell by cell
    ScratchArray<std::uint32_t> everywhere_; // explosion indices
    ScratchArray<std::uint8_t> reached_;     // 1 where the cell lists an explosion
};

template <typename Visit>
void ExplosionGrid::for_each_run(const ExplosionColumns& e, std::size_t i,
                                 Visit visit) const noexcept {
    const Reach r = reach_of(e, i);
    // The points of a cell lie within its nominal bounds up to the roundings
    // of computing a cell from a coordinate; the slack covers those widely.
    const CellFrame& f = frame_;
    const double slack =
        (magnitude(f.x0) + magnitude(f.x1) + magnitude(f.y0) + magnitude(f.y1)) * 1e-12 +
        cell_size_ * 1e-6;
    const double m = std::max(r.mx, r.my);
    const double mm = m * m;
    const std::uint32_t c0 = static_cast<std::uint32_t>(f.column_of(r.x - r.mx));
    const std::uint32_t c1 = static_cast<std::uint32_t>(f.column_of(r.x + r.mx));
    const std::uint32_t r0 = static_cast<std::uint32_t>(f.row_of(r.y - r.my));
    const std::uint32_t r1 = static_cast<std::uint32_t>(f.row_of(r.y + r.my));
    for (std::uint32_t row = r0; row <= r1; ++row) {
        const double low_y = f.y0 + row * cell_size_ - slack;
        const double dy = outside_by(r.y, low_y, low_y + cell_size_ + 2.0 * slack);
        const std::uint32_t row_start = row * columns_;
        bool in_run = false;
        std::uint32_t run_start = 0;
        for (std::uint32_t column = c0; column <= c1; ++column) {
            const double low_x = f.x0 + column * cell_size_ - slack;
            const double dx = outside_by(r.x, low_x, low_x + cell_size_ + 2.0 * slack);
            // Cells whose nearest point is beyond the widened radius hold no
            // body the explosion can hit.
            const bool reached = dx * dx + dy * dy <= mm;
            if (reached && !in_run) run_start = column;
            if (!reached && in_run) visit(row_start + run_start, row_start + column - 1);
            in_run = reached;
        }
        if (in_run) visit(row_start + run_start, row_start + c1);
    }
}

} // namespace kestrum

#endif
