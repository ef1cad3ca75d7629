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

#include <cstddef>
#include <cstdint>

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
    // within 24 bytes per row of both tables (plus two words). False when
    // the scratch memory cannot be had or the table is too large to index by
    // 32-bit numbers.
    bool build(const ExplosionColumns& explosions, std::size_t body_count) noexcept;

    // The cell holding (x, y). Points outside every gridded circle's box
    // (and points that are not finite) share one extra cell with no
    // explosions. Computed without branches.
    std::uint32_t cell_of(double x, double y) const noexcept {
        const bool inside = (x >= x0_) & (x <= x1_) & (y >= y0_) & (y <= y1_);
        const std::uint32_t cell = row_of(y) * columns_ + column_of(x);
        return inside ? cell : outside_cell_;
    }

    // Whether any gridded explosion may reach points of `cell`.
    bool reaches(std::uint32_t cell) noexcept {
        return cell_start_[cell] != cell_start_[cell + 1];
    }

    // The gridded explosions that may reach points of `cell`.
    ExplosionList in_cell(std::uint32_t cell) noexcept {
        const std::uint32_t* entries = entries_.data();
        return ExplosionList{entries + cell_start_[cell], entries + cell_start_[cell + 1]};
    }

    // The explosions that are tested against every body.
    ExplosionList everywhere() noexcept {
        return ExplosionList{everywhere_.data(), everywhere_.data() + everywhere_count_};
    }

private:
    enum class Kind { none, everywhere, gridded };
    static Kind kind_of(const ExplosionColumns& e, std::size_t i, int exponent_limit) noexcept;
    // Sets the cell size and the grid's extent within the caps.
    void choose_cells(const ExplosionColumns& e, int exponent_limit, int first_exponent,
                      std::size_t cell_cap, std::size_t entry_cap) noexcept;
    // Visits the cells that gridded explosion i may reach.
    template <typename Visit>
    void for_each_cell(const ExplosionColumns& e, std::size_t i, Visit visit) const noexcept;
    void fill(const ExplosionColumns& e, int exponent_limit) noexcept;

    // Grid column of x, clamped into the domain first (a NaN becomes x0_),
    // so that the conversion is always defined.
    std::uint32_t column_of(double x) const noexcept {
        const double inside = x < x1_ ? (x > x0_ ? x : x0_) : x1_;
        const std::uint32_t c = static_cast<std::uint32_t>((inside - x0_) * inverse_cell_);
        return c < columns_ ? c : columns_ - 1;
    }
    std::uint32_t row_of(double y) const noexcept {
        const double inside = y < y1_ ? (y > y0_ ? y : y0_) : y1_;
        const std::uint32_t r = static_cast<std::uint32_t>((inside - y0_) * inverse_cell_);
        return r < rows_ ? r : rows_ - 1;
    }

    double x0_ = 0.0, x1_ = 0.0, y0_ = 0.0, y1_ = 0.0;
    double cell_size_ = 1.0, inverse_cell_ = 1.0;  // powers of two
    std::uint32_t columns_ = 1, rows_ = 1;
    std::uint32_t outside_cell_ = 1;  // columns_ * rows_
    std::size_t everywhere_count_ = 0;
    ScratchArray<std::uint32_t> cell_start_;  // cells + 2 offsets into entries_
    ScratchArray<std::uint32_t> entries_;     // explosion indices, cell by cell
    ScratchArray<std::uint32_t> everywhere_;  // explosion indices
};

} // namespace kestrum

#endif
