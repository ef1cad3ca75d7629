// An index of the explosions of one pass by the cells of a uniform grid.
//
// A body is hit only when it lies strictly inside an explosion's radius, so
// it can only be hit by explosions whose (slightly widened) bounding box
// contains it. The grid lists, for every cell, the explosions whose box
// meets the cell, in increasing index order. Explosions whose box cannot be
// gridded safely (infinite, huge or tiny radius, huge centre) are listed
// once as reaching everywhere; explosions that provably hit nothing (radius
// not above 0, non-finite centre) are left out altogether.
//
// The boxes are wide enough for every rounding of the exact distance test,
// and the cell of a point is a monotone function of its coordinates, so a
// body inside a box always falls in a cell of that box's span: the grid
// never misses a hit, and the exact test decides every candidate.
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
    static constexpr std::uint32_t kNoCell = UINT32_MAX;

    // Indexes `explosions` for a pass over `body_count` bodies. Scratch stays
    // within 28 bytes per row of both tables. False when the scratch memory
    // cannot be had or the table is too large to index by 32-bit numbers.
    bool build(const ExplosionColumns& explosions, std::size_t body_count) noexcept;

    // The cell holding (x, y), or kNoCell when no gridded explosion can
    // reach the point (outside every box, or not a finite point).
    std::uint32_t cell_of(double x, double y) const noexcept {
        if (!(x >= x0_ && x <= x1_ && y >= y0_ && y <= y1_)) return kNoCell;
        return row_of(y) * columns_ + column_of(x);
    }

    // The gridded explosions that may reach points of `cell`.
    ExplosionList in_cell(std::uint32_t cell) noexcept {
        if (cell == kNoCell) return ExplosionList{nullptr, nullptr};
        const std::uint32_t* entries = entries_.data();
        return ExplosionList{entries + cell_start_.data()[cell],
                             entries + cell_start_.data()[cell + 1]};
    }

    // The explosions that are tested against every body.
    ExplosionList everywhere() noexcept {
        return ExplosionList{everywhere_.data(), everywhere_.data() + everywhere_count_};
    }

private:
    enum class Kind { none, everywhere, gridded };
    Kind kind_of(const ExplosionColumns& e, std::size_t i, int exponent_limit) const noexcept;
    bool choose_cells(const ExplosionColumns& e, int exponent_limit, int median_exponent,
                      std::size_t cell_cap, std::size_t entry_cap) noexcept;
    std::uint64_t count_entries(const ExplosionColumns& e, int exponent_limit) const noexcept;
    void fill(const ExplosionColumns& e, int exponent_limit) noexcept;

    // Grid coordinate of a value within [x0_, x1_] (or [y0_, y1_]).
    std::uint32_t column_of(double x) const noexcept {
        const std::uint32_t c = static_cast<std::uint32_t>((x - x0_) * inverse_cell_);
        return c < columns_ ? c : columns_ - 1;
    }
    std::uint32_t row_of(double y) const noexcept {
        const std::uint32_t r = static_cast<std::uint32_t>((y - y0_) * inverse_cell_);
        return r < rows_ ? r : rows_ - 1;
    }

    // The widened box of explosion i: every body the exact test can accept
    // lies within it.
    struct Box {
        double x0, x1, y0, y1;
    };
    static Box box_of(const ExplosionColumns& e, std::size_t i) noexcept;

    double x0_ = 0.0, x1_ = -1.0, y0_ = 0.0, y1_ = -1.0;  // empty: no point inside
    double inverse_cell_ = 1.0;                             // a power of two
    std::uint32_t columns_ = 1, rows_ = 1;
    std::size_t everywhere_count_ = 0;
    ScratchArray<std::uint32_t> cell_start_;  // cells + 1 offsets into entries_
    ScratchArray<std::uint32_t> entries_;     // explosion indices, cell by cell
    ScratchArray<std::uint32_t> everywhere_;  // explosion indices
};

} // namespace kestrum

#endif
