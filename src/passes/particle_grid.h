// A uniform grid of particles for the particle pass, kept up to date while the
// pass moves them. The build files every gridded particle in one array
// sorted by cell (a counting sort), so the cells of a grid row are one run
// of it that a query reads straight through. A particle that the pass then
// carries into another cell leaves its run (its entry becomes departed()) and
// joins a short list of the particles that moved into its new cell; most
// particles of a sparse scene never leave the cell they were filed in. A
// node keeps the particle's filed position and radius beside its list link,
// so a query reads one cache line per particle.
//
// The grid files particle p under its skewed position (x - p gx, y - p gy),
// where (gx, gy) is the gravity step of the pass (zero without gravity).
// Within the loop of particle i, i has taken about j + 1 gravity steps when
// it visits j, so i at (xi, yi) after its visit `last` can reach j only if
// j's skewed position lies within reach of (xi - last gx, yi - last gy): one
// fixed point per stretch of the loop between pushes, however far gravity
// carries i.
//
// Particles are sorted into three kinds when the grid is built:
// - gridded: finite skewed position within the grid's working range and a
//   radius no larger than the grid's radius cap; found by box queries;
// - wild: a finite position beyond that range, or a larger radius; kept in
//   two lists (by radius, and far away) that every query looks at;
// - inert: a NaN or infinite coordinate, or a NaN or -infinite radius. Such a
//   particle can never pass a radius test (its distances are NaN or infinite,
//   or its radius sums are NaN or -infinite), so no list holds it.
#ifndef KESTRUM_PASSES_PARTICLE_GRID_H
#define KESTRUM_PASSES_PARTICLE_GRID_H

#include <cstddef>
#include <cstdint>

#include "passes/scratch.h"

namespace kestrum {

// The skewed coordinate of particle p at v, for a gravity step g.
inline double skewed(double v, std::int32_t p, double g) noexcept {
    return v - static_cast<double>(p) * g;
}

class ParticleGrid {
public:
    static constexpr std::int32_t kNone = -1;

    // Builds the grid over the particles' current positions, skewed by the
    // gravity step (gx, gy). False when the scratch memory cannot be had.
    bool build(const double* x, const double* y, const double* r, std::size_t count, double gx,
               double gy) noexcept;

    // Puts particle p into the list its current position and radius call
    // for, after the pass has moved it.
    void update(std::int32_t p, double x, double y) noexcept;

    // What the grid holds of one particle, together in memory: its skewed
    // position and radius as filed, and its cell or list. (32 bytes, so that
    // a node never straddles two cache lines.) The lists' links are kept
    // apart, in an array small enough to stay cached while a query follows
    // them.
    struct alignas(32) Node {
        double sx, sy, r;
        std::int32_t slot; // its cell or wild list, or kNone (inert)
    };
    const Node& node(std::int32_t p) const noexcept { return nodes_[p]; }

    bool is_gridded(std::int32_t p) const noexcept {
        return nodes_[p].slot >= 0 && nodes_[p].slot < wild_slot_;
    }
    bool is_wild(std::int32_t p) const noexcept { return nodes_[p].slot >= wild_slot_; }
    // Gridded, or wild only for its radius: a finite position within the
    // working range, counted in largest_magnitude(); its node's skewed
    // position is the current one.
    bool is_within_range(const Node& n) const noexcept {
        return n.slot >= 0 && n.slot <= wild_slot_;
    }
    bool is_within_range(std::int32_t p) const noexcept { return is_within_range(nodes_[p]); }

    // The largest radius a gridded particle can have.
    double largest_gridded_radius() const noexcept { return largest_radius_; }
    // No gridded particle has had a coordinate of larger magnitude since
    // the build.
    double largest_magnitude() const noexcept { return largest_magnitude_; }

    // The cells that meet the skewed box [x0, x1] x [y0, y1]: every gridded
    // particle whose skewed position lies inside the box is in one of them.
    struct CellRange {
        std::int32_t cx0, cx1, cy0, cy1;
        bool contains(const CellRange& o) const noexcept {
            return o.cx0 >= cx0 && o.cx1 <= cx1 && o.cy0 >= cy0 && o.cy1 <= cy1;
        }
    };
    CellRange cells_meeting(double x0, double x1, double y0, double y1) const noexcept {
        return CellRange{column_of(x0), column_of(x1), row_of(y0), row_of(y1)};
    }

    // Calls visit(p) for every particle p in the cells of `range` that have
    // not been marked with `mark` yet, and marks them. Cells of `seen` (when
    // given) are known to be marked already and are not looked at. Marks
    // start unset at every build.
    template <typename Visit>
    void for_each_in_unmarked(const CellRange& range, const CellRange* seen, std::int32_t mark,
                              Visit&& visit) noexcept {
        const Stamp stamp = stamp_of(mark);
        for (std::int32_t cy = range.cy0; cy <= range.cy1; ++cy) {
            const bool row_seen = seen != nullptr && cy >= seen->cy0 && cy <= seen->cy1;
            for (std::int32_t cx = range.cx0; cx <= range.cx1; ++cx) {
                if (row_seen && cx >= seen->cx0 && cx <= seen->cx1) {
                    cx = seen->cx1; // skip the seen columns of this row
                    continue;
                }
                const std::int32_t cell = cy * columns_ + cx;
                if (marks_[cell] == stamp) continue;
                marks_[cell] = stamp;
                visit_run(cell, cell + 1, visit);
                visit_list(heads_[cell], visit);
            }
        }
    }

    // The same for a range none of whose cells is marked with `mark` yet,
    // with each row's cells read as one run: visit_run(entries, length) for
    // the particles still filed in them, an entry being departed() where a
    // particle has left, and visit(p) for those that moved into them.
    template <typename VisitRun, typename Visit>
    void for_each_in_all_unmarked(const CellRange& range, std::int32_t mark, VisitRun&& visit_run,
                                  Visit&& visit) noexcept {
        const Stamp stamp = stamp_of(mark);
        for (std::int32_t cy = range.cy0; cy <= range.cy1; ++cy) {
            const std::int32_t first = cy * columns_ + range.cx0;
            const std::int32_t end = cy * columns_ + range.cx1 + 1;
            const std::int32_t start = run_start_[first];
            visit_run(filed_.data() + start, run_start_[end] - start);
            for (std::int32_t cell = first; cell < end; ++cell) {
                marks_[cell] = stamp;
                visit_list(heads_[cell], visit);
            }
        }
    }
    // What a run holds where its particle has left: a node with NaN
    // coordinates and radius, which no distance test passes.
    std::int32_t departed() const noexcept { return departed_; }
    bool has_wild() const noexcept {
        return heads_[wild_slot_] != kNone || heads_[far_slot()] != kNone;
    }

    // Calls visit(p) for every particle p in the cells of `range`.
    template <typename Visit>
    void for_each_in(const CellRange& range, Visit&& visit) const noexcept {
        for (std::int32_t cy = range.cy0; cy <= range.cy1; ++cy) {
            const std::int32_t first = cy * columns_ + range.cx0;
            const std::int32_t end = cy * columns_ + range.cx1 + 1;
            visit_run(first, end, visit);
            for (std::int32_t cell = first; cell < end; ++cell) {
                visit_list(heads_[cell], visit);
            }
        }
    }

    // Calls visit(p) for every wild particle.
    template <typename Visit>
    void for_each_wild(Visit&& visit) const noexcept {
        visit_list(heads_[wild_slot_], visit);
        visit_list(heads_[far_slot()], visit);
    }

private:
    std::int32_t column_of(double x) const noexcept {
        return clamp_cell((x - origin_x_) * cell_scale_, last_column_);
    }
    std::int32_t row_of(double y) const noexcept {
        return clamp_cell((y - origin_y_) * cell_scale_, last_row_);
    }
    // The cell of f in [0, last], saturating (a NaN gives 0).
    static std::int32_t clamp_cell(double f, double last) noexcept {
        if (!(f >= 0.0)) return 0;
        return static_cast<std::int32_t>(f < last ? f : last);
    }
    std::int32_t slot_for(std::int32_t p, double x, double y) noexcept;
    // The list of the wild particles beyond the working range; wild_slot_
    // lists those within it that have too large a radius.
    std::int32_t far_slot() const noexcept { return wild_slot_ + 1; }
    void link(std::int32_t p, std::int32_t slot) noexcept;
    void unlink(std::int32_t p) noexcept;

    // The particles still filed in the cells [first, end), a run of filed_.
    template <typename Visit>
    void visit_run(std::int32_t first, std::int32_t end, Visit&& visit) const noexcept {
        const std::int32_t stop = run_start_[end];
        for (std::int32_t k = run_start_[first]; k < stop; ++k) {
            const std::int32_t p = filed_[k];
            if (p != departed_) visit(p);
        }
    }
    template <typename Visit>
    void visit_list(std::int32_t head, Visit&& visit) const noexcept {
        for (std::int32_t p = head; p != kNone; p = next_[p]) visit(p);
    }

    // One list per cell (the particles that moved into it), then the two
    // wild lists: their first particles, and each particle's next, or
    // kFiled while the particle is still in its cell's run.
    static constexpr std::int32_t kFiled = -2;
    ScratchArray<std::int32_t> heads_, next_;
    ScratchArray<Node> nodes_;
    // Each cell's mark (see for_each_in_unmarked), stored as a stamp: the
    // low 15 bits of the mark plus one, within the epoch of its high bits,
    // all cleared (0) when a mark of another epoch comes.
    using Stamp = std::uint16_t;
    static constexpr int kStampBits = 15;
    ScratchArray<Stamp> marks_;
    std::int32_t mark_epoch_ = 0;
    Stamp stamp_of(std::int32_t mark) noexcept {
        const std::int32_t epoch = mark >> kStampBits; // (arithmetic: below 0 too)
        if (epoch != mark_epoch_) clear_marks(epoch);
        return static_cast<Stamp>((mark & ((1 << kStampBits) - 1)) + 1);
    }
    void clear_marks(std::int32_t epoch) noexcept;
    // The gridded particles as filed by the build, sorted by cell; the run
    // of cell c starts at run_start_[c] (one more entry ends the last).
    ScratchArray<std::int32_t> filed_, run_start_;
    std::int32_t departed_ = 0; // the node after the last particle's
    const double* radius_ = nullptr;
    double gx_ = 0.0, gy_ = 0.0;
    double origin_x_ = 0.0, origin_y_ = 0.0, cell_scale_ = 1.0; // cells per unit
    double radius_cap_ = 0.0, largest_radius_ = 0.0, largest_magnitude_ = 0.0;
    std::int32_t columns_ = 1, rows_ = 1, wild_slot_ = 1;
    double last_column_ = 0.0, last_row_ = 0.0; // columns_ - 1 and rows_ - 1
};

} // namespace kestrum

#endif
