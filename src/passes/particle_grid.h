// The grids of particles for the particle pass, kept up to date while the
// pass moves them: each cell holds a linked list of particle nodes (short:
// a particle leaves one after a few steps), and a node keeps the particle's
// filed position and radius beside its link, so a query reads one cache
// line per particle. Without gravity each cell's list runs from the highest
// index down, so that a query for the particles above an index stops where
// they end (with gravity every particle changes lists at the end of its own
// loop, and keeping the order would cost more there than it saves: the
// build then starts each list from its lowest index instead, where the
// loops take them out). The
// build also files the gridded particles in one array sorted by cell, so
// that a grid row's cells are one run of it: a query reads that run
// straight through wherever no particle has entered or left those cells
// since.
//
// Radius classes: where the radii spread widely, the particles are filed in
// up to kMaxLevels grids over the same extent, one per class of radii
// (contiguous ranges of radius, split at powers of two), each with cells
// sized for its own largest radius. A query looks at each level with the
// reach of that level's largest radius, so small particles are found in
// small cells and the few large ones in coarse cells. The build chooses the
// classes from the radii's spread, by an estimate of what the queries will
// read; radii of one class give one level, as a single grid. The levels
// share one budget of cells (about two per particle).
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
//   finite radius; found by box queries, in the level of their radius;
// - wild: a finite position beyond that range, or a radius of +infinity;
//   kept in two extra lists (by radius, and far away) that every query
//   looks at;
// - inert: a NaN or infinite coordinate, or a NaN or -infinite radius. Such a
//   particle can never pass a radius test (its distances are NaN or infinite,
//   or its radius sums are NaN or -infinite), so no list holds it.
#ifndef KESTRUM_PASSES_PARTICLE_GRID_H
#define KESTRUM_PASSES_PARTICLE_GRID_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/double_bits.h"
#include "core/inlining.h"
#include "core/real_magnitude.h"
#include "passes/cell_clamp.h"
#include "passes/scratch.h"

namespace kestrum {

// The skewed coordinate of particle p at v, for a gravity step g.
inline double skewed(double v, std::int32_t p, double g) noexcept {
    return v - static_cast<double>(p) * g;
}

class ParticleGrid {
public:
    static constexpr std::int32_t kNone = -1;
    // Coordinates beyond this magnitude are kept out of the grid, so that
    // cell arithmetic and squared distances of gridded particles stay far
    // from overflow and from the integer range.
    static constexpr double kWorkingRange = 1e15;
    // The most radius classes (levels) a build makes.
    static constexpr int kMaxLevels = 4;
    // From how many particles on queries follow the links kept in the
    // nodes: beyond that the nodes no longer fit the caches near the
    // processor, a query reads each particle's node anyway, and the link
    // beside it costs nothing more. Below it, the links apart from the nodes
    // are a small array that stays cached.
    static constexpr std::size_t kLinksInNodesFrom = 16384;
    // How far beyond its end a run of for_each_in_rows may be read.
    static constexpr std::int32_t kRunSpare = 8;
    // From how many particles on the loops ask ahead for the nodes of later
    // loops' first queries (see asks_ahead): beyond that the pass's memory
    // (its scratch and the columns, about 75 bytes a particle) outgrows what
    // one core keeps of the shared cache on this kind of machine, and the
    // nodes come from main memory.
    static constexpr std::size_t kAsksAheadFrom = 65536;

    // (`links_in_nodes_from` and `asks_ahead_from` other than the defaults
    // only to test that both ways of following the lists find the same
    // particles, and that asking ahead reads only what the grid holds.)
    ParticleGrid() noexcept = default;
    explicit ParticleGrid(std::size_t links_in_nodes_from,
                          std::size_t asks_ahead_from = kAsksAheadFrom) noexcept
        : links_in_nodes_from_(links_in_nodes_from), asks_ahead_from_(asks_ahead_from) {}

    // Builds the grid over the particles' current positions, skewed by the
    // gravity step (gx, gy). False when the scratch memory cannot be had.
    bool build(const double* x, const double* y, const double* r, std::size_t count, double gx,
               double gy) noexcept;

    // Puts particle p into the list its current position and radius call
    // for, after the pass has moved it. A gridded particle that stays
    // within the working range (nearly every move) takes a short way: its
    // radius is finite (radii do not change within a pass), so of
    // slot_for's checks only the range of its new position is left, and
    // its level is that of its radius.
    // (Inline, so that the pushed particles a loop files again overlap:
    // only a move to another cell calls out. update_apart is the same out
    // of line, for where inline code would crowd a loop.)
    inline void update(std::int32_t p, double x, double y) noexcept;
    void update_apart(std::int32_t p, double x, double y) noexcept;

    // What the grid holds of one particle, together in memory: its skewed
    // position and radius as filed, its list and the next particle in it.
    // (32 bytes, so that a node never straddles two cache lines.) Below
    // kLinksInNodesFrom particles the links of the lists are kept apart
    // from the nodes instead, in an array small enough to stay cached while
    // a query follows them.
    struct alignas(32) Node {
        double sx, sy, r;
        std::int32_t slot; // the list holding it, or kNone (inert)
        std::int32_t next; // the next in its list, where the links are kept in the nodes
    };
    const Node& node(std::int32_t p) const noexcept { return nodes_[p]; }

    // In a list: gridded or wild, not inert.
    bool is_listed(std::int32_t p) const noexcept { return nodes_[p].slot >= 0; }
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

    // The levels, from the smallest radii up; at least one.
    int levels() const noexcept { return level_count_; }
    // The largest radius a gridded particle of level l can have; every
    // radius of a lower level is smaller.
    double level_radius(int l) const noexcept { return levels_[l].radius; }
    // The largest radius a gridded particle can have.
    double largest_gridded_radius() const noexcept { return levels_[level_count_ - 1].radius; }
    // No gridded particle has had a coordinate of larger magnitude since
    // the build.
    double largest_magnitude() const noexcept { return largest_magnitude_; }

    // The cells of one level that meet the skewed box [x0, x1] x [y0, y1]:
    // every particle of the level whose skewed position lies inside the box
    // is in one of them.
    struct CellRange {
        std::int32_t cx0, cx1, cy0, cy1;
        bool contains(const CellRange& o) const noexcept {
            return o.cx0 >= cx0 && o.cx1 <= cx1 && o.cy0 >= cy0 && o.cy1 <= cy1;
        }
    };
    CellRange cells_meeting(int l, double x0, double x1, double y0, double y1) const noexcept {
        const Level& v = levels_[l];
        return CellRange{column_of(v, x0), column_of(v, x1), row_of(v, y0), row_of(v, y1)};
    }
    // Coordinates within which a box stays inside the cells of `range` of
    // level l: cells_meeting(l, x0, x1, y0, y1) lies within `range` whenever
    // x0 >= lo_x, x1 <= hi_x, y0 >= lo_y and y1 <= hi_y. (The cell of a
    // coordinate never decreases as it grows, so each bound is checked once,
    // where it is made; where rounding leaves it unsure, no box passes.)
    struct Interior {
        double lo_x, hi_x, lo_y, hi_y;
    };
    Interior interior_of(int l, const CellRange& range) const noexcept {
        const Level& v = levels_[l];
        const double size = 1.0 / v.cell_scale;
        const double lo_x = origin_x_ + (range.cx0 + 1e-3) * size;
        const double hi_x = origin_x_ + (range.cx1 + 1.0 - 1e-3) * size;
        const double lo_y = origin_y_ + (range.cy0 + 1e-3) * size;
        const double hi_y = origin_y_ + (range.cy1 + 1.0 - 1e-3) * size;
        return Interior{range.cx0 <= 0                    ? -HUGE_VAL
                        : column_of(v, lo_x) >= range.cx0 ? lo_x
                                                          : HUGE_VAL,
                        range.cx1 >= v.columns - 1        ? HUGE_VAL
                        : column_of(v, hi_x) <= range.cx1 ? hi_x
                                                          : -HUGE_VAL,
                        range.cy0 <= 0                 ? -HUGE_VAL
                        : row_of(v, lo_y) >= range.cy0 ? lo_y
                                                       : HUGE_VAL,
                        range.cy1 >= v.rows - 1        ? HUGE_VAL
                        : row_of(v, hi_y) <= range.cy1 ? hi_y
                                                       : -HUGE_VAL};
    }

    // Whether `ranges` (one per level) hold half the cells or more, each
    // level weighed by its share of the gridded particles: a query that
    // reaches that far finds most of the particles.
    bool covers_most(const CellRange* ranges) const noexcept {
        if (level_count_ == 1) return 2 * cells_in(ranges[0]) >= levels_[0].cells;
        double share = 0.0;
        for (int l = 0; l < level_count_; ++l) {
            // (Each side converted on its own: a 32-bit x86 build would
            // convert a 64-bit integer with the x87 unit.)
            const CellRange& g = ranges[l];
            const double cells =
                static_cast<double>(g.cx1 - g.cx0 + 1) * static_cast<double>(g.cy1 - g.cy0 + 1);
            share += levels_[l].share * cells / levels_[l].cell_total;
        }
        return 2.0 * share >= 1.0;
    }

    // Calls visit(p) for every particle p above `above` in the cells of
    // `range` of level l that have not been marked with `mark` yet, and
    // marks them. (`above` must be kNone where the lists are in no order.)
    // Cells of `seen` (when given) are known to be marked already and are
    // not looked at. Marks start unset at every build.
    template <typename Visit>
    void for_each_in_unmarked(int l, const CellRange& range, const CellRange* seen,
                              std::int32_t mark, std::int32_t above, Visit&& visit) noexcept {
        const Level& v = levels_[l];
        // The columns of `seen` are skipped in its rows at one jump (a
        // comparison a cell).
        const std::int32_t gap0 = seen != nullptr ? std::max(seen->cx0, range.cx0) : 0;
        const std::int32_t gap1 = seen != nullptr ? std::min(seen->cx1, range.cx1) : 0;
        const bool gap = seen != nullptr && gap0 <= gap1;
        List* const row0 = lists_.data() + first_cell(l);
        for (std::int32_t cy = range.cy0; cy <= range.cy1; ++cy) {
            List* const row = row0 + std::int64_t{cy} * v.columns;
            const std::int32_t skip_at =
                gap && cy >= seen->cy0 && cy <= seen->cy1 ? gap0 : range.cx1 + 1;
            for (std::int32_t cx = range.cx0; cx <= range.cx1; ++cx) {
                if (cx == skip_at) {
                    cx = gap1;
                    continue;
                }
                List& list = row[cx];
                if (list.mark == mark) continue;
                list.mark = mark;
                walk_above(list.head, above, visit);
            }
        }
    }

    // Marks every cell of `range` of level l with `mark`, as
    // for_each_in_unmarked would.
    void mark(int l, const CellRange& range, std::int32_t mark) noexcept {
        const Level& v = levels_[l];
        for (std::int32_t cy = range.cy0; cy <= range.cy1; ++cy) {
            for (std::int32_t cx = range.cx0; cx <= range.cx1; ++cx) {
                lists_[first_cell(l) + cy * v.columns + cx].mark = mark;
            }
        }
    }

    // Whether moves between cells keep the cells' runs telling what they
    // hold where they can (from the build on, where the grid allows it), or
    // leave them for the lists: worth it only while first queries read the
    // runs. (Either way a run is read only while it tells.)
    void keep_runs(bool keep) noexcept { carrying_ = can_carry_ && keep; }

    // Calls, row by row, visit_run(entries, length) with the particles of
    // the row's cells of `range` of level l as one run of indices where the
    // build's order still tells what those cells hold, and visit(p) for each
    // particle of the other rows' cells. A run may be read kRunSpare entries
    // beyond its end (what lies there means nothing), so that it can be
    // copied in blocks of a fixed size.
    template <typename VisitRun, typename Visit>
    void for_each_in_rows(int l, const CellRange& range, VisitRun&& visit_run,
                          Visit&& visit) const noexcept {
        const Level& v = levels_[l];
        for (std::int32_t cy = range.cy0; cy <= range.cy1; ++cy) {
            const std::int32_t first = first_cell(l) + cy * v.columns + range.cx0;
            const std::int32_t end = first_cell(l) + cy * v.columns + range.cx1 + 1;
            if (runs_ && (!changes_ || !any_changed(first, end))) {
                const std::int32_t start = run_start(first);
                visit_run(filed_.data() + start, run_start(end) - start);
                continue;
            }
            for (std::int32_t cell = first; cell < end; ++cell) walk(lists_[cell].head, visit);
        }
    }

    // Calls visit(p) for every particle p in the cells of `range` of level l.
    template <typename Visit>
    void for_each_in(int l, const CellRange& range, Visit&& visit) const noexcept {
        const Level& v = levels_[l];
        for (std::int32_t cy = range.cy0; cy <= range.cy1; ++cy) {
            for (std::int32_t cx = range.cx0; cx <= range.cx1; ++cx) {
                walk(lists_[first_cell(l) + cy * v.columns + cx].head, visit);
            }
        }
    }

    // Whether the loops should ask ahead (large grids of one level with
    // runs): a loop's first query waits for the cells' run offsets, the runs
    // and then the nodes of the particles around it, each a line of its own
    // from main memory, and the run of loops is known in advance.
    bool asks_ahead() const noexcept { return asks_ahead_; }
    // What a first query of level 0 will read, asked for in three stages a
    // few loops apart, each once the one before has brought in what it
    // reads: the cells' run offsets (ask_cells), the rows' runs (ask_runs),
    // the nodes in them (ask_nodes). (Changed rows too: their runs still
    // hold most of their particles, and a stale entry only loads a node in
    // vain.) The nodes' stage costs a little where the pass has memory to
    // itself, and saves far more where other work shares it, as it does in
    // a host's frame.
    struct Asked {
        std::int32_t first, end; // the first row's cells [first, end)
        std::int32_t rows;       // the rows below it, each a row of cells further
    };
    KESTRUM_ALWAYS_INLINE Asked ask_cells(double x, double y, double d) const noexcept {
        const CellRange cells = cells_meeting(0, x - d, x + d, y - d, y + d);
        const std::int32_t columns = levels_[0].columns;
        const std::int32_t cx0 = cells.cx0, cx1 = cells.cx1, cy0 = cells.cy0, cy1 = cells.cy1;
        const std::int32_t first = cy0 * columns + cx0;
        // (No rows where the cells are none, with d negative, or many, with
        // d far beyond the spacing: there the first query is not made or
        // finds too many to keep.)
        const bool few =
            cx1 >= cx0 && cx1 - cx0 < kAskedSide && cy1 >= cy0 && cy1 - cy0 < kAskedSide;
        const Asked a{first, first + (cx1 - cx0) + 1, few ? cy1 - cy0 : -1};
        for (std::int32_t k = 0, c = a.first; k <= a.rows; ++k, c += columns) {
            __builtin_prefetch(run_offset_.data() + c);
            __builtin_prefetch(run_base_.data() + (c >> kRunBlockBits));
        }
        return a;
    }
    KESTRUM_ALWAYS_INLINE void ask_runs(const Asked& a) const noexcept {
        const std::int32_t columns = levels_[0].columns;
        for (std::int32_t k = 0, c = a.first; k <= a.rows; ++k, c += columns) {
            __builtin_prefetch(filed_.data() + run_start(c));
        }
    }
    KESTRUM_ALWAYS_INLINE void ask_nodes(const Asked& a) const noexcept {
        const std::int32_t columns = levels_[0].columns;
        const Node* const nodes = nodes_.data();
        const std::int32_t* const filed = filed_.data();
        std::int32_t left = kAskedNodes;
        for (std::int32_t k = 0, c = a.first, e = a.end; k <= a.rows;
             ++k, c += columns, e += columns) {
            const std::int32_t start = run_start(c), stop = run_start(e);
            const std::int32_t end = stop - start > left ? start + left : stop;
            left -= end - start;
            for (std::int32_t j = start; j < end; ++j) __builtin_prefetch(nodes + filed[j]);
        }
    }
    // At most this many cells a side and nodes are asked for per query.
    static constexpr std::int32_t kAskedSide = 8, kAskedNodes = 32;

    // Whether each cell's list runs from the highest index down (grids
    // built without gravity).
    bool lists_in_order() const noexcept { return in_order_; }

    bool has_wild() const noexcept {
        return lists_[wild_slot_].head != kNone || lists_[far_slot()].head != kNone;
    }

    // Calls visit(p) for every wild particle.
    template <typename Visit>
    void for_each_wild(Visit&& visit) const noexcept {
        walk(lists_[wild_slot_].head, visit);
        walk(lists_[far_slot()].head, visit);
    }

private:
    // One level's grid: its cells are lists_[first, first + cells), row by
    // row, over the extent shared by all levels.
    struct Level {
        double cell_scale = 1.0;                  // cells per unit
        double last_column = 0.0, last_row = 0.0; // columns - 1 and rows - 1
        double radius = 0.0;                      // the largest radius it files
        double share = 1.0;                       // its part of the gridded particles
        std::int32_t columns = 1, rows = 1, first = 0;
        std::int64_t cells = 1;
        double cell_total = 1.0; // the same, as a real
    };

    // Calls visit(p) for every particle p of the list that starts at
    // `head`, through the copy of the links that suits the grid's size.
    template <typename Visit>
    void walk(std::int32_t head, Visit& visit) const noexcept {
        walk_above(head, kNone, visit);
    }
    // The same for a cell's list, for the particles above `above` (kNone
    // for all of them).
    template <typename Visit>
    void walk_above(std::int32_t head, std::int32_t above, Visit& visit) const noexcept {
        // (kNone lies below every index and `above`: it ends the walk.)
        if (links_in_nodes_) {
            for (std::int32_t p = head; p > above; p = nodes_[p].next) visit(p);
        } else {
            for (std::int32_t p = head; p > above; p = next_[p]) visit(p);
        }
    }
    std::int32_t column_of(const Level& v, double x) const noexcept {
        return clamp_cell((x - origin_x_) * v.cell_scale, v.last_column);
    }
    std::int32_t row_of(const Level& v, double y) const noexcept {
        return clamp_cell((y - origin_y_) * v.cell_scale, v.last_row);
    }
    static std::int64_t cells_in(const CellRange& range) noexcept {
        return std::int64_t{range.cx1 - range.cx0 + 1} * (range.cy1 - range.cy0 + 1);
    }
    // The level of a gridded particle of radius r: the number of levels
    // below the last whose largest radius it exceeds (their radii grow
    // level by level), counted without a branch on r.
    int level_of(double r) const noexcept { return level_in(levels_, level_count_, r); }
    static int level_in(const Level* levels, int count, double r) noexcept {
        int l = 0;
        for (int k = 0; k < kMaxLevels - 1; ++k) {
            l += static_cast<int>(k < count - 1) & static_cast<int>(!(r <= levels[k].radius));
        }
        return l;
    }
    // Where level l's cells start among the lists (the first level's at 0).
    std::int32_t first_cell(int l) const noexcept { return l == 0 ? 0 : levels_[l].first; }
    // The list of the cell that holds a gridded particle of radius r at the
    // skewed position (sx, sy), in the level of its radius.
    std::int32_t cell_slot(double r, double sx, double sy) const noexcept {
        if (level_count_ == 1) {
            const Level& v = levels_[0];
            return row_of(v, sy) * v.columns + column_of(v, sx);
        }
        // (The first level's cells start at 0.)
        const Level& v = levels_[level_of(r)];
        return v.first + row_of(v, sy) * v.columns + column_of(v, sx);
    }
    void choose_levels(const double* r, std::size_t count, double largest, double smallest,
                       double area, std::size_t* filed) noexcept;
    static void size_level(Level& v, double width, double height, std::size_t budget) noexcept;
    std::int32_t slot_for(std::int32_t p, double x, double y) noexcept;
    // update() for the particles it does not file inline.
    void update_elsewhere(std::int32_t p, double x, double y) noexcept;
    // update() for a gridded particle that moves to another cell.
    void change_cell(std::int32_t p, std::int32_t old, std::int32_t slot) noexcept;
    // Moves p from list `old` to list `slot` (which differ), noting the
    // cells whose runs no longer tell what they hold.
    void move(std::int32_t p, std::int32_t old, std::int32_t slot) noexcept;
    // Where p moves between two cells of a level whose runs still tell what
    // they hold, keeps them telling: every cell between the two (by index)
    // moves one entry from one end of its run to the other, and the runs'
    // starts between them move by one, so that p's entry passes into the
    // run of `slot`. (So a move to a neighbour in the row costs a swap; one
    // to the row above or below, about a row of cells.) False where the
    // cells lie more than kCarryReach apart or a run no longer tells.
    bool carry_across(std::int32_t p, std::int32_t old, std::int32_t slot) noexcept;
    static constexpr std::int32_t kCarryReach = 1024;
    // run_start(c) moves by delta for the cells c of [a, b].
    void shift_starts(std::int32_t a, std::int32_t b, std::int32_t delta) noexcept;
    // The same between two cells of the grid, the links where the grid
    // keeps them, the runs kept where carry_across can, and otherwise
    // noted as changed.
    template <bool kLinksInNodes>
    void move_between_cells(std::int32_t p, std::int32_t old, std::int32_t slot) noexcept;
    // The link from p to the next particle of its list, in the node or
    // apart (see kLinksInNodesFrom); p into and out of list `slot`
    // (`ordered`: kept from the highest index down).
    template <bool kLinksInNodes>
    std::int32_t& link_of(std::int32_t p) noexcept;
    template <bool kLinksInNodes>
    void link_into(std::int32_t p, std::int32_t slot, bool ordered) noexcept;
    template <bool kLinksInNodes>
    void unlink_from(std::int32_t p, std::int32_t slot) noexcept;
    // The list of the wild particles beyond the working range; wild_slot_
    // lists those within it that have a radius of +infinity.
    std::int32_t far_slot() const noexcept { return wild_slot_ + 1; }
    void link(std::int32_t p, std::int32_t slot) noexcept;
    void unlink(std::int32_t p) noexcept;
    template <bool kSkewed, bool kLevels>
    void file(const double* x, const double* y, const double* r, std::size_t count) noexcept;
    void file_runs(std::size_t count) noexcept;

    // Where cell c's run starts in filed_: a block of 2^kRunBlockBits cells
    // keeps its first cell's start, each cell its offset from that.
    static constexpr int kRunBlockBits = 5;
    std::int32_t run_start(std::int32_t c) const noexcept {
        return run_base_[c >> kRunBlockBits] + run_offset_[c];
    }
    // A cell that a particle has entered or left since the build (in a way
    // its run was not kept up with).
    void note_changed(std::int32_t c) noexcept {
        changed_[static_cast<std::uint32_t>(c) >> 6] |= std::uint64_t{1} << (c & 63);
        changes_ = true;
    }
    bool is_changed(std::int32_t c) const noexcept {
        return ((changed_[static_cast<std::uint32_t>(c) >> 6] >> (c & 63)) & 1u) != 0;
    }
    // Whether any of the cells [first, end) has changed since the build:
    // up to 57 cells from the two words that hold them, without a branch.
    bool any_changed(std::int32_t first, std::int32_t end) const noexcept {
        const auto a = static_cast<std::uint32_t>(first);
        const auto n = static_cast<std::uint32_t>(end - first);
        if (n > 57) {
            std::uint64_t any = 0;
            for (std::uint32_t c = a; c < a + n; ++c) any |= changed_[c >> 6] >> (c & 63);
            return (any & 1u) != 0;
        }
        const unsigned shift = a & 63;
        const std::uint64_t low = changed_[a >> 6], high = changed_[(a >> 6) + 1];
        // (high shifted left by 64 - shift, in two steps so that no shift
        // reaches 64)
        const std::uint64_t bits = (low >> shift) | ((high << 1) << (63 - shift));
        return (bits & ((std::uint64_t{1} << n) - 1)) != 0;
    }

    // One list per cell, level by level, then the two wild lists; a cell's
    // first particle and its mark (see for_each_in_unmarked) share a cache
    // line with its row neighbours'.
    struct List {
        std::int32_t head, mark;
    };
    ScratchArray<List> lists_;
    ScratchArray<Node> nodes_;
    ScratchArray<std::int32_t> next_; // each particle's next in its list (see Node)
    // The gridded particles as the build filed them, sorted by cell;
    // run_start() finds a cell's.
    ScratchArray<std::int32_t> filed_, run_base_;
    ScratchArray<std::uint16_t> run_offset_;
    ScratchArray<std::uint64_t> changed_; // a bit per cell (note_changed)
    // Whether any cell has changed since the build: where moves keep the
    // runs telling (a sparse scene), none has, and a query reads each
    // row's run without looking at the bits.
    bool changes_ = false;
    bool runs_ = false;                   // whether every offset fit 16 bits
    bool can_carry_ = false;              // whether moves can keep the runs (carry_across)
    bool carrying_ = false;               // whether they do (keep_runs)
    bool watch_blocks_ = false;           // whether a block's entries may outgrow its offsets
    std::size_t links_in_nodes_from_ = kLinksInNodesFrom;
    std::size_t asks_ahead_from_ = kAsksAheadFrom;
    bool asks_ahead_ = false;     // (see asks_ahead)
    bool links_in_nodes_ = false; // (see kLinksInNodesFrom)
    bool in_order_ = false;       // whether the cells' lists are kept in index order
    bool skewing_ = false;        // whether the gravity step has a bit set
    double gx_ = 0.0, gy_ = 0.0;
    double origin_x_ = 0.0, origin_y_ = 0.0;
    double largest_magnitude_ = 0.0;
    Level levels_[kMaxLevels];
    int level_count_ = 1;
    std::int32_t wild_slot_ = 1;
};

inline void ParticleGrid::update(std::int32_t p, double x, double y) noexcept {
    Node& n = nodes_[p];
    const std::int32_t old = n.slot;
    if (static_cast<std::uint32_t>(old) < static_cast<std::uint32_t>(wild_slot_)) {
        // (The range checked on the magnitudes' bits.)
        const std::uint64_t ax = magnitude_bits(x), ay = magnitude_bits(y);
        std::uint64_t most = ax > ay ? ax : ay;
        // (Unskewed, x - p * +0.0 is x bit for bit.)
        const double sx = skewing_ ? skewed(x, p, gx_) : x;
        const double sy = skewing_ ? skewed(y, p, gy_) : y;
        std::uint64_t reach = most;
        if (skewing_) {
            const std::uint64_t asx = magnitude_bits(sx), asy = magnitude_bits(sy);
            const std::uint64_t s = asx > asy ? asx : asy;
            reach = s > most ? s : most;
        }
        if (reach <= magnitude_bits(kWorkingRange)) {
            n.sx = sx;
            n.sy = sy;
            const double m = from_bits(most);
            if (m > largest_magnitude_) largest_magnitude_ = m;
            const std::int32_t slot = cell_slot(n.r, sx, sy);
            if (slot != old) change_cell(p, old, slot);
            return;
        }
    }
    update_elsewhere(p, x, y);
}

} // namespace kestrum

#endif
