// The explosion pass.
//
// A body's update under one explosion depends only on that body and that
// explosion, and bodies never act on one another, so each body's whole
// history in a pass is its own: the explosions in increasing index order,
// each measuring the body where the previous ones left it. Any order of the
// visits that keeps every body's explosions in index order gives the
// reference's results; visiting an explosion that cannot hit a body changes
// nothing, since the exact radius test decides every visit.
//
// The grid (explosion_grid.h) says which explosions may reach each cell. The
// bodies in cells that no explosion reaches are never hit; the others are
// the candidates. Their positions are gathered into contiguous arrays
// (slots), sorted by cell, and the pass goes explosion by explosion, as the
// reference does: each explosion sweeps the slots of the cells it reaches
// (runs of consecutive cells of a grid row are runs of consecutive slots)
// with a squared-distance bound, without branches; the few slots that pass
// are decided by the exact radius test, their whole-degree directions
// (whole_degree_direction.h) are found together, and they are pushed with
// the same components as the reference. A body that a push carries into
// another cell leaves the sweeps: it takes the remaining explosions of its
// new cell at once, one after another, starting after the explosion that
// moved it. Where the grid lists most explosions for most candidates (large
// explosions), every explosion sweeps every slot and no body ever leaves.
//
// Bodies outside the candidates never move, so while the host changes
// neither table the grid stays right and the candidates of the next pass are
// this pass's, less those a push carried out of every reached cell: a pass
// on unchanged tables reads only the candidates (and sorts them out of the
// last pass's at its start, so that a pass whose tables then change pays
// nothing for it).
#include "passes/explosion_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "passes/direction_table.h"
#include "passes/radius_decision.h"
#include "passes/reference_passes.h"
#include "passes/whole_degree_direction.h"

namespace kestrum {

namespace {

constexpr std::size_t kBlock = 256;

// Body j under the explosions from index `first` on that its cells list and
// those of `everywhere`, in increasing index order.
void explode_body(const ExplosionGrid& grid, const ExplosionColumns& e, const BodyColumns& b,
                  std::size_t j, std::uint32_t first, ExplosionList everywhere) noexcept {
    double x = b.x[j];
    double y = b.y[j];
    std::uint32_t cell = grid.cell_of(x, y);
    ExplosionList near = grid.in_cell(cell);
    near.begin = std::lower_bound(near.begin, near.end, first);
    const std::uint32_t* far = std::lower_bound(everywhere.begin, everywhere.end, first);
    for (;;) {
        // The next explosion of the two increasing lists.
        std::uint32_t i;
        if (near.begin != near.end && (far == everywhere.end || *near.begin < *far)) {
            i = *near.begin++;
        } else if (far != everywhere.end) {
            i = *far++;
        } else {
            break;
        }
        if (!strictly_within(e.radius[i], e.x[i], e.y[i], x, y)) continue;
        const UnitDirection& u = unit_direction(whole_degree_direction(e.x[i], e.y[i], x, y));
        x = x + u.cos * e.force[i];
        y = y + u.sin * e.force[i];
        const std::uint32_t moved_to = grid.cell_of(x, y);
        if (moved_to != cell) {
            cell = moved_to;
            near = grid.in_cell(cell);
            near.begin = std::upper_bound(near.begin, near.end, i);
        }
    }
    b.x[j] = x;
    b.y[j] = y;
}

std::size_t everywhere_count(const ExplosionGrid& grid) noexcept {
    return static_cast<std::size_t>(grid.everywhere().end - grid.everywhere().begin);
}

// Whether a body in `cell` is a candidate (1) or not (0): some explosion is
// tested against every body, or the grid lists one for the cell.
std::size_t candidate_cell(const ExplosionGrid& grid, std::uint32_t cell,
                           bool everywhere) noexcept {
    return everywhere ? 1 : grid.reaches(cell);
}

// A candidate as the scratch holds it: its body and its cell in one word,
// written with one store.
std::uint64_t candidate(std::size_t body, std::uint32_t cell) noexcept {
    return std::uint64_t{cell} << 32 | static_cast<std::uint32_t>(body);
}
std::uint32_t body_of(std::uint64_t candidate) noexcept {
    return static_cast<std::uint32_t>(candidate);
}
std::uint32_t cell_of(std::uint64_t candidate) noexcept {
    return static_cast<std::uint32_t>(candidate >> 32);
}

// The candidates among all bodies, with their cells.
void pick_candidates(ExplosionScratch& s, const BodyColumns& b) noexcept {
    const bool everywhere = everywhere_count(s.grid) != 0;
    std::uint32_t cells[kBlock];
    std::uint64_t* picked = s.candidates.data();
    std::size_t count = 0;
    // Without branches, a block of cells at a time: which cell a body lies
    // in is hard to predict. A body's cell here (and in its slot) is always
    // the cell its coordinates clamp to, which is its cell inside the grid's
    // domain and saves the test of the domain: outside it no gridded
    // explosion can hit the body, so it may sit in any cell's slots. A push
    // that changes that cell takes the body out of the sweeps.
    for (std::size_t first = 0; first < b.count; first += kBlock) {
        const std::size_t n = std::min(kBlock, b.count - first);
        s.grid.clamped_cells_of(b.x + first, b.y + first, n, cells);
        for (std::size_t k = 0; k < n; ++k) {
            picked[count] = candidate(first + k, cells[k]);
            count += candidate_cell(s.grid, cells[k], everywhere);
        }
    }
    s.candidate_count = count;
}

// Keeps the candidates whose coordinates clamp to a reached cell, with
// those cells.
void keep_candidates(ExplosionScratch& s, const BodyColumns& b) noexcept {
    const bool everywhere = everywhere_count(s.grid) != 0;
    std::uint64_t* picked = s.candidates.data();
    const std::size_t count = s.candidate_count;
    std::size_t kept = 0;
    double xs[kBlock], ys[kBlock];
    std::uint32_t cells[kBlock];
    for (std::size_t first = 0; first < count; first += kBlock) {
        const std::size_t n = std::min(kBlock, count - first);
        for (std::size_t k = 0; k < n; ++k) {
            xs[k] = b.x[body_of(picked[first + k])];
            ys[k] = b.y[body_of(picked[first + k])];
        }
        s.grid.clamped_cells_of(xs, ys, n, cells);
        for (std::size_t k = 0; k < n; ++k) {
            picked[kept] = candidate(body_of(picked[first + k]), cells[k]);
            kept += candidate_cell(s.grid, cells[k], everywhere);
        }
    }
    s.candidate_count = kept;
}

// Counts the candidates of every cell into cell_start[c + 1]; returns the
// explosion-body pairs the grid lists for them: how dense the hits may be.
std::uint64_t count_by_cell(ExplosionScratch& s) noexcept {
    const std::uint64_t* picked = s.candidates.data();
    std::uint32_t* start = s.cell_start.data();
    const std::size_t cells = s.grid.cell_count();
    for (std::size_t c = 0; c <= cells; ++c) start[c] = 0;
    for (std::size_t k = 0; k < s.candidate_count; ++k) ++start[cell_of(picked[k]) + 1];
    std::uint64_t listed = 0;
    for (std::size_t c = 0; c < cells; ++c) {
        listed += std::uint64_t{start[c + 1]} * s.grid.listed(static_cast<std::uint32_t>(c));
    }
    return listed + std::uint64_t{s.candidate_count} * everywhere_count(s.grid);
}

// The candidates' positions and bodies into the slots: in candidate order,
// or (by_cell) sorted by cell with each cell's first slot in cell_start, a
// counting sort finishing count_by_cell's.
void fill_slots(ExplosionScratch& s, const BodyColumns& b, bool by_cell) noexcept {
    const std::uint64_t* picked = s.candidates.data();
    const std::size_t count = s.candidate_count;
    double* x = s.x.data();
    double* y = s.y.data();
    std::uint32_t* body = s.body.data();
    if (!by_cell) {
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint32_t j = body_of(picked[k]);
            x[k] = b.x[j];
            y[k] = b.y[j];
            body[k] = j;
        }
        return;
    }
    std::uint32_t* start = s.cell_start.data();
    const std::size_t cells = s.grid.cell_count();
    for (std::size_t c = 0; c < cells; ++c) start[c + 1] += start[c];
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t slot = start[cell_of(picked[k])]++;
        const std::uint32_t j = body_of(picked[k]);
        x[slot] = b.x[j];
        y[slot] = b.y[j];
        body[slot] = j;
    }
    // Filling advanced every cell's start to the next cell's start.
    for (std::size_t c = cells; c > 0; --c) start[c] = start[c - 1];
    start[0] = 0;
}

// One explosion, as the sweeps see it, with the squares' side of its radius
// decision (radius_decision.h), so that a block of slots is decided without
// branches.
struct Blast {
    Blast() noexcept = default;
    Blast(std::uint32_t i, const ExplosionColumns& e) noexcept
        : index(i), x(e.x[i]), y(e.y[i]), radius(e.radius[i]), force(e.force[i]), squares(radius) {}
    std::uint32_t index = 0;
    double x = 0.0, y = 0.0, radius = 0.0, force = 0.0;
    SquaredRadius squares;
};

// The slots under the explosions, one explosion at a time.
class Sweep {
public:
    Sweep(ExplosionScratch& s, const ExplosionColumns& e, const BodyColumns& b,
          bool by_cell) noexcept
        : s_(s), e_(e), b_(b), by_cell_(by_cell) {}

    void begin(const Blast& blast) noexcept { blast_ = blast; }

    // Slots [first, last) under the explosion: the hits wait in a block for
    // their directions and pushes (a block of slots that are all hits goes
    // at once, from where it lies).
    void visit(std::uint32_t first, std::uint32_t last) noexcept {
        while (first < last) {
            const std::uint32_t end = last - first > kBlock ? first + kBlock : last;
            if (hits_ + (end - first) > kBlock) push_hits();
            if (decide(first, end)) {
                push(s_.x.data() + first, s_.y.data() + first, nullptr, first, end - first);
            }
            first = end;
        }
    }

    // The cells first..last of one row, as slots.
    void visit_cells(std::uint32_t first, std::uint32_t last) noexcept {
        const std::uint32_t* start = s_.cell_start.data();
        visit(start[first], start[last + 1]);
    }

    // The waiting hits.
    void push_hits() noexcept {
        const double* x = s_.x.data();
        const double* y = s_.y.data();
        double hx[kBlock], hy[kBlock];
        for (std::size_t t = 0; t < hits_; ++t) {
            hx[t] = x[hit_[t]];
            hy[t] = y[hit_[t]];
        }
        push(hx, hy, hit_, 0, hits_);
        hits_ = 0;
    }

private:
    // Directions and pushes for n hits at (hx[t], hy[t]), in slots hit[t]
    // (or first + t without a list); bodies carried into another cell leave
    // the sweeps and take their remaining explosions at once.
    void push(const double* hx, const double* hy, const std::uint32_t* hit, std::uint32_t first,
              std::size_t n) noexcept {
        double* x = s_.x.data();
        double* y = s_.y.data();
        const std::uint32_t* body = s_.body.data();
        const double cx = blast_.x, cy = blast_.y, force = blast_.force;
        std::int32_t degrees[kBlock];
        whole_degree_directions(cx, cy, hx, hy, n, degrees);
        // Going cell by cell, the cells the hits' coordinates clamp to
        // before and after the pushes, eight or four at a time (taken before
        // the pushes: the hits may be read from the slots they overwrite). A
        // body whose cell changes leaves the sweeps, so every slot stays in
        // the cell its body's coordinates clamp to.
        std::uint32_t before[kBlock], after[kBlock];
        double nxs[kBlock], nys[kBlock];
        if (by_cell_) s_.grid.clamped_cells_of(hx, hy, n, before);
        for (std::size_t t = 0; t < n; ++t) {
            const UnitDirection& u = unit_direction(degrees[t]);
            const double nx = hx[t] + u.cos * force;
            const double ny = hy[t] + u.sin * force;
            const std::uint32_t k = hit != nullptr ? hit[t] : first + static_cast<std::uint32_t>(t);
            x[k] = nx;
            y[k] = ny;
            nxs[t] = nx;
            nys[t] = ny;
        }
        if (!by_cell_) return;
        // A body that leaves the sweeps goes on from its row of the table,
        // which is therefore kept current.
        s_.grid.clamped_cells_of(nxs, nys, n, after);
        std::uint32_t moved[kBlock];
        std::size_t movers = 0;
        for (std::size_t t = 0; t < n; ++t) {
            const std::uint32_t k = hit != nullptr ? hit[t] : first + static_cast<std::uint32_t>(t);
            b_.x[body[k]] = nxs[t];
            b_.y[body[k]] = nys[t];
            moved[movers] = k;
            movers += after[t] != before[t] ? 1 : 0;
        }
        for (std::size_t t = 0; t < movers; ++t) {
            // A NaN is never decided within a radius, nor passes the exact
            // test: the slot is out of every later sweep.
            x[moved[t]] = std::numeric_limits<double>::quiet_NaN();
            explode_body(s_.grid, e_, b_, body[moved[t]], blast_.index + 1, s_.grid.everywhere());
        }
    }

    // Whether the squares decide slot k inside the radius (1), outside it
    // (0), or cannot tell (2: the exact test decides).
    int square_class(const double* x, const double* y, std::uint32_t k) const noexcept {
        const double dx = blast_.x - x[k];
        const double dy = blast_.y - y[k];
        const double q = dx * dx + dy * dy;
        const bool decidable = blast_.squares.decides(dx, dy);
        const bool in = decidable & (q < blast_.squares.inside);
        const bool out = decidable & (q > blast_.squares.outside);
        return in ? 1 : (out ? 0 : 2);
    }

    // Appends the hits among slots [first, end) (at most kBlock, with room
    // for all of them) to the waiting ones: the squares decide most without
    // branches, the exact test the rest. Except when none were waiting and
    // the squares put every slot inside: then it appends nothing and returns
    // true, the block being its own list of hits.
    bool decide(std::uint32_t first, std::uint32_t end) noexcept {
        const double* x = s_.x.data();
        const double* y = s_.y.data();
        std::uint32_t doubtful[kBlock];
        std::size_t doubts = 0;
        const std::size_t waiting = hits_;
        std::size_t hits = waiting;
        if (by_cell_) {
            // Runs of cells: few slots each, decided and listed in one loop.
            for (std::uint32_t k = first; k < end; ++k) {
                const int c = square_class(x, y, k);
                hit_[hits] = k;
                hits += c == 1 ? 1 : 0;
                doubtful[doubts] = k;
                doubts += c == 2 ? 1 : 0;
            }
        } else {
            // Every slot: first the classes alone, in a loop without stores
            // that depend on them; a block of hits alone (the common case
            // under large explosions) needs nothing more.
            std::uint8_t classes[kBlock];
            const std::size_t n = end - first;
            std::size_t inside_count = 0;
            for (std::size_t t = 0; t < n; ++t) {
                const int c = square_class(x, y, first + static_cast<std::uint32_t>(t));
                classes[t] = static_cast<std::uint8_t>(c);
                inside_count += c == 1 ? 1 : 0;
            }
            if (inside_count == n && waiting == 0) return true;
            for (std::size_t t = 0; t < n; ++t) {
                const std::uint32_t k = first + static_cast<std::uint32_t>(t);
                hit_[hits] = k;
                hits += classes[t] == 1 ? 1 : 0;
                doubtful[doubts] = k;
                doubts += classes[t] == 2 ? 1 : 0;
            }
        }
        for (std::size_t t = 0; t < doubts; ++t) {
            const std::uint32_t k = doubtful[t];
            hit_[hits] = k;
            hits += strictly_within(blast_.radius, blast_.x, blast_.y, x[k], y[k]) ? 1 : 0;
        }
        hits_ = hits;
        return false;
    }

    ExplosionScratch& s_;
    const ExplosionColumns& e_;
    const BodyColumns& b_;
    const bool by_cell_;
    Blast blast_;
    std::uint32_t hit_[kBlock];
    std::size_t hits_ = 0;
};

void explode(ExplosionScratch& s, const ExplosionColumns& e, const BodyColumns& b,
             bool by_cell) noexcept {
    fill_slots(s, b, by_cell);
    Sweep sweep(s, e, b, by_cell);
    const std::uint32_t all = static_cast<std::uint32_t>(s.candidate_count);
    ExplosionList everywhere = s.grid.everywhere();
    for (std::size_t i = 0; i < e.count; ++i) {
        const double r = e.radius[i];
        const double cx = e.x[i];
        const double cy = e.y[i];
        // No distance is below a radius not above 0, nor finite from a centre
        // that is not: such an explosion hits nothing (and the grid leaves it
        // out).
        if (!(r > 0.0) || !std::isfinite(cx) || !std::isfinite(cy)) continue;
        const bool tested_everywhere = everywhere.begin != everywhere.end && *everywhere.begin == i;
        everywhere.begin += tested_everywhere ? 1 : 0;
        sweep.begin(Blast(static_cast<std::uint32_t>(i), e));
        if (!by_cell || tested_everywhere) {
            sweep.visit(0, all);
        } else {
            s.grid.for_each_run(e, i, [&sweep](std::uint32_t first, std::uint32_t last) {
                sweep.visit_cells(first, last);
            });
        }
        sweep.push_hits();
    }
    if (!by_cell) {
        // Every slot stayed in the sweeps and holds its body's position.
        const std::uint32_t* body = s.body.data();
        for (std::size_t k = 0; k < all; ++k) {
            b.x[body[k]] = s.x[k];
            b.y[body[k]] = s.y[k];
        }
    }
}

bool same_tables(const ExplosionScratch& s, const ExplosionColumns& e,
                 const BodyColumns& b) noexcept {
    const ExplosionColumns& se = s.explosions;
    const BodyColumns& sb = s.bodies;
    return s.kept && e.revision != 0 && b.revision != 0 && e.revision == se.revision &&
           b.revision == sb.revision && e.count == se.count && b.count == sb.count && e.x == se.x &&
           e.y == se.y && e.force == se.force && e.radius == se.radius && b.x == sb.x &&
           b.y == sb.y;
}

bool ensure_scratch(ExplosionScratch& s, const ExplosionColumns& e, const BodyColumns& b) noexcept {
    return b.count <= UINT32_MAX && s.grid.build(e, b.count) && s.candidates.ensure(b.count) &&
           s.x.ensure(b.count) && s.y.ensure(b.count) && s.body.ensure(b.count) &&
           s.cell_start.ensure(s.grid.cell_capacity() + 1);
}

} // namespace

void explosion_pass(const ExplosionColumns& e, const BodyColumns& b,
                    PassScratch& scratch) noexcept {
    ExplosionScratch& s = scratch.explosion;
    const bool reuse = same_tables(s, e, b);
    s.kept = false;
    if (e.count == 0 || b.count == 0) return;
    if (!reuse) {
        if (!ensure_scratch(s, e, b)) {
            explosion_pass_reference(e, b);
            return;
        }
        pick_candidates(s, b);
    } else {
        // The last pass's candidates, less those it carried out of every
        // reached cell, with the cells where it left them.
        keep_candidates(s, b);
    }
    // Sweeping every slot under every explosion pays for all pairs; going
    // cell by cell pays for the listed pairs and for the bodies that change
    // cells.
    const std::uint64_t listed = count_by_cell(s);
    const std::uint64_t all_pairs = std::uint64_t{s.grid.active_count()} * s.candidate_count;
    explode(s, e, b, !(s.candidate_count != 0 && 2 * listed >= all_pairs));
    s.kept = true;
    s.explosions = e;
    s.bodies = b;
}

} // namespace kestrum
