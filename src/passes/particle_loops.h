// The particle pass's loops, one per particle (the method is described at
// the top of particle_pass.cpp), as a template over gravity and over
// whether the grid has several levels. Grids of one level run in
// particle_pass.cpp, grids of several in particle_pass_levels.cpp: each
// file then inlines what its own loops call, within the compiler's budget
// for one file.
#ifndef KESTRUM_PASSES_PARTICLE_LOOPS_H
#define KESTRUM_PASSES_PARTICLE_LOOPS_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/double_bits.h"
#include "core/inlining.h"
#include "core/real_magnitude.h"
#include "passes/columns.h"
#include "passes/gravity_chain.h"
#include "passes/particle_push.h"
#include "passes/particle_scratch.h"
#include "passes/radius_decision.h"
#include "passes/self_visit.h"

namespace kestrum {
namespace particle_loops {

// With kGravity false the gravity step is zero: nothing falls and skewed
// positions are the positions themselves. With kLevels false the grid has
// one level, and the loops over levels are one step each.
template <bool kGravity, bool kLevels>
class Pass {
public:
    Pass(const ParticleColumns& p, double gx, double gy, ParticleScratch& s) noexcept
        : grid(s.grid),
          candidates(s.candidates),
          x_(p.x),
          y_(p.y),
          r_(p.radius),
          count_(static_cast<std::int32_t>(p.count)),
          gx_(gx),
          gy_(gy),
          pass_gravity_(static_cast<double>(count_) *
                        std::max(kestrum::magnitude(gx), kestrum::magnitude(gy))) {}

    void run() noexcept {
        if constexpr (!kGravity && !kLevels) {
            if (grid.asks_ahead()) {
                run_asking_ahead();
                return;
            }
        }
        for (std::int32_t i = 0; i < count_; ++i) loop(i);
    }

private:
    KESTRUM_ALWAYS_INLINE void loop(std::int32_t i) noexcept {
        if (grid.is_within_range(i)) {
            gridded_loop(i);
        } else if (grid.is_wild(i)) {
            full_loop(i);
        } else {
            inert_loop(i);
        }
    }

    // The loops of a large grid (see ParticleGrid::asks_ahead): before each
    // loop the cells of the first query of the loop 3 kAhead later are asked
    // for, the runs of those of the loop 2 kAhead later and the nodes of
    // those of the loop kAhead later, each from where that particle is now,
    // with the largest radius's pad. (Without gravity a particle's position
    // is its skewed one. A push in between may move it or its neighbours a
    // little: then some lines are asked for in vain, and the query reads the
    // others as ever.)
    static constexpr std::int32_t kAhead = 1;
    KESTRUM_NOINLINE void run_asking_ahead() noexcept {
        const double pad = grid.level_radius(0) * (1.0 + 1e-9) + 1e-6;
        constexpr std::int32_t kRoom = 4 * kAhead;
        static_assert((kRoom & (kRoom - 1)) == 0, "asked[] is indexed by the low bits");
        ParticleGrid::Asked asked[kRoom];
        auto at = [&](std::int32_t p) KESTRUM_ALWAYS_INLINE -> ParticleGrid::Asked& {
            return asked[p & (kRoom - 1)];
        };
        auto ask_cells = [&](std::int32_t p) KESTRUM_ALWAYS_INLINE {
            at(p) = grid.ask_cells(x_[p], y_[p], r_[p] + pad);
        };
        for (std::int32_t p = 0; p < 3 * kAhead && p < count_; ++p) ask_cells(p);
        for (std::int32_t i = 0; i < count_; ++i) {
            if (i + 3 * kAhead < count_) ask_cells(i + 3 * kAhead);
            if (i + 2 * kAhead < count_) grid.ask_runs(at(i + 2 * kAhead));
            if (i + kAhead < count_) grid.ask_nodes(at(i + kAhead));
            loop(i);
        }
    }

    // Cells of every level, one range each.
    static constexpr int kLevelRoom = kLevels ? ParticleGrid::kMaxLevels : 1;
    struct Cells {
        ParticleGrid::CellRange at[kLevelRoom];
    };
    // Calls f(l) for every level l: for level 0 alone, with no loop, in a
    // grid of one level (so that the loop's code does not weigh on what
    // the compiler inlines into a loop of the pass).
    template <typename F>
    KESTRUM_ALWAYS_INLINE void each_level(F&& f) const noexcept {
        if constexpr (kLevels) {
            for (int l = 0; l < grid.levels(); ++l) f(l);
        } else {
            f(0);
        }
    }
    // Whether the cells of `b` lie within those of `a`, level by level.
    bool contains(const Cells& a, const Cells& b) const noexcept {
        bool all = true;
        each_level([&](int l) KESTRUM_ALWAYS_INLINE { all = all && a.at[l].contains(b.at[l]); });
        return all;
    }

    // Without gravity: the positions (x, y) of i from which a query's box,
    // [x - d, x + d] x [y - d, y + d] as locate() forms it, stays within the
    // cells of a level's interior, for every level, with |x| and |y| within
    // the loop's bound.
    struct Window {
        double lo_x, hi_x, lo_y, hi_y;
        static Window within(double bound) noexcept { return Window{-bound, bound, -bound, bound}; }
        bool holds(double x, double y) const noexcept {
            return x >= lo_x && x <= hi_x && y >= lo_y && y <= hi_y;
        }
        // Narrows the window to the positions whose box of half-side d lies
        // within `in`. x >= (lo + d) raised by a few of its ulps implies
        // x - d > lo exactly, so that x - d rounds to lo or above (lo is a
        // real); likewise on the high side. A NaN (an infinite interior with
        // an infinite pad) leaves no position.
        void narrow(const ParticleGrid::Interior& in, double d) noexcept {
            const double lx = raised(in.lo_x + d), hx = lowered(in.hi_x - d);
            const double ly = raised(in.lo_y + d), hy = lowered(in.hi_y - d);
            if (lx != lx || hx != hx || ly != ly || hy != hy) {
                lo_x = lo_y = HUGE_VAL;
                return;
            }
            lo_x = lx > lo_x ? lx : lo_x;
            hi_x = hx < hi_x ? hx : hi_x;
            lo_y = ly > lo_y ? ly : lo_y;
            hi_y = hy < hi_y ? hy : hi_y;
        }
        // v moved up (resp. down) by more than the rounding of the one
        // addition that made it; infinities as they are.
        static double raised(double v) noexcept {
            return std::isfinite(v) ? v + (kestrum::magnitude(v) * 0x1p-50 + 0x1p-1022) : v;
        }
        static double lowered(double v) noexcept {
            return std::isfinite(v) ? v - (kestrum::magnitude(v) * 0x1p-50 + 0x1p-1022) : v;
        }
    };

    static double skew(double v, std::int32_t p, double g) noexcept {
        return kGravity ? skewed(v, p, g) : v;
    }

    // Applies `steps` visits' worth of gravity to (xi, yi).
    void fall(double& xi, double& yi, std::int64_t steps) const noexcept {
        if (!kGravity || steps <= 0) return;
        xi = advance(xi, gx_, static_cast<std::int32_t>(steps));
        yi = advance(yi, gy_, static_cast<std::int32_t>(steps));
    }

    // The prefilter (may_reach): false only when the gridded particle of
    // node n is out of reach of a particle of radius ri at the fixed point
    // (qx, qy) whose chain rounds by at most `slack`.
    static KESTRUM_ALWAYS_INLINE bool near_enough(const ParticleGrid::Node& n, double ri, double qx,
                                                  double qy, double slack) noexcept {
        return may_reach(ri + n.r, n.sx - qx, n.sy - qy, slack);
    }

    // The visit (i, j), with i at (xi, yi): the radius test and, when it
    // passes, the push. True when it pushed.
    KESTRUM_ALWAYS_INLINE bool visit(std::int32_t i, std::int32_t j, double& xi,
                                     double& yi) noexcept {
        // Without gravity a listed particle's node holds its position and
        // radius bit for bit, in the cache line a query has just read; with
        // gravity the node holds the skewed position.
        const ParticleGrid::Node& n = grid.node(j);
        const double xj = j == i ? xi : kGravity ? x_[j] : n.sx;
        const double yj = j == i ? yi : kGravity ? y_[j] : n.sy;
        const double rj = kGravity ? r_[j] : n.r;
        if (j == i && std::isfinite(xi) && std::isfinite(yi)) {
            // The distance to itself is exactly 0.
            if (!(r_[i] + r_[i] > 0.0) || self_visit_keeps(xi, yi)) return false;
        } else if (!strictly_within(r_[i] + rj, xi, yi, xj, yj)) {
            return false;
        }
        const UnitDirection& v = push_away(xi, yi, xj, yj);
        if (j == i) {
            xi = xi + v.cos;
            yi = yi + v.sin;
        } else {
            x_[j] = xj + v.cos;
            y_[j] = yj + v.sin;
            file_later(j);
        }
        return true;
    }

    // A pushed particle is filed again in the grid only once its push is off
    // the loop's own work: its visit in this loop is past, and nothing of
    // the rest of the loop reads its node (every query and filter of the
    // loop skips the particles whose visit is past, and the grid's largest
    // magnitude bounds only those still to come), so it is filed by the
    // end of the loop, a few at a time, instead of at each push.
    void file_later(std::int32_t j) noexcept {
        if (pending_count_ == kPendingRoom) file_pending();
        pending_[pending_count_++] = j;
    }
    KESTRUM_NOINLINE void file_pending() noexcept {
        for (int k = 0; k < pending_count_; ++k) {
            const std::int32_t j = pending_[k];
            refile(j, x_[j], y_[j]);
        }
        pending_count_ = 0;
    }
    // With levels (where a loop pushes and re-files more particles, each
    // into the level of its radius) the grid's update runs inline, so that
    // the re-filings overlap; in a grid of one level the call measured as
    // fast, and inline code crowded the loops.
    void refile(std::int32_t p, double x, double y) noexcept {
        if (kLevels) {
            grid.update(p, x, y);
        } else {
            grid.update_apart(p, x, y);
        }
    }

    void finish(std::int32_t i, double xi, double yi, std::int32_t last) noexcept {
        if (pending_count_ != 0) file_pending();
        fall(xi, yi, static_cast<std::int64_t>(count_) - 1 - last);
        // (Bit for bit, so that the node takes a zero's new sign as well.)
        const bool moved = bits_of(xi) != bits_of(x_[i]) || bits_of(yi) != bits_of(y_[i]);
        x_[i] = xi;
        y_[i] = yi;
        if (moved) refile(i, xi, yi);
    }

    // A particle that can pass no radius test: only gravity moves it.
    void inert_loop(std::int32_t i) noexcept { finish(i, x_[i], y_[i], -1); }

    // A particle beyond the grid's working range: every visit is made, as
    // the reference makes it.
    void full_loop(std::int32_t i) noexcept {
        double xi = x_[i], yi = y_[i];
        for (std::int32_t j = 0; j < count_; ++j) {
            if (kGravity) {
                xi = xi + gx_;
                yi = yi + gy_;
            }
            if (j == i || grid.is_gridded(j) || grid.is_wild(j)) (void)visit(i, j, xi, yi);
        }
        if (pending_count_ != 0) file_pending();
        x_[i] = xi;
        y_[i] = yi;
        grid.update_apart(i, xi, yi);
    }

    // A particle within the working range (gridded, or wild only for its
    // radius): its visits come from grid queries with its own reach.
    void gridded_loop(std::int32_t i) noexcept {
        double xi = x_[i], yi = y_[i];
        std::int32_t last = -1;
        const double ri = r_[i];
        const double largest = grid.largest_gridded_radius();
        const bool any_in_reach = ri + largest > 0.0;
        double qx = 0.0, qy = 0.0, slack = 0.0;
        bool prefilter = false;
        bool have_range = false;
        Cells range{};
        // Until i first moves, the fixed point stays where the first query
        // put it, and the prefilter's verdict on a particle cannot change:
        // the first query keeps only the particles it would pass. Once i
        // moves, every particle of the cells looked at is a candidate again
        // and the prefilter decides at each visit.
        bool moved = kGravity || !start_sorted_;
        bool moved_in_loop = false;
        // (Without gravity a node holds any listed particle's position as
        // it is, far ones' too, and the prefilter holds for all of them:
        // their squared distances only overflow where the distance is far
        // beyond any reach the prefilter is made for. With gravity the far
        // ones' skewed positions round beyond the slack.)
        auto passes_prefilter = [&](std::int32_t p) KESTRUM_ALWAYS_INLINE {
            const ParticleGrid::Node& n = grid.node(p);
            if (!(prefilter && (!kGravity || grid.is_within_range(n)))) return true;
            return near_enough(n, ri, qx, qy, slack);
        };
        // The fixed point (xi - last gx, yi - last gy) of the stretch since
        // the last push and the bound on the gravity chain's rounding; gives
        // the cells within their reach.
        //
        // The slack and the pad hold for every later stretch of the loop
        // while i's coordinates stay within `bound` in magnitude and the
        // fixed point's within `fixed_bound`: the bounds leave room for a
        // drift of kDrift units, and the slack only shrinks as the loop goes
        // on. So while the pad's box around a later fixed point stays within
        // `inside`, that query would find no cell that has not been looked
        // at, and is not made.
        double pad[kLevelRoom] = {}; // each level's
        double bound = 0.0, fixed_bound = 0.0;
        ParticleGrid::Interior inside[kLevelRoom] = {}; // (of `range`, once inside_known)
        Window window{};                                // (without gravity, in place of `inside`)
        double window_bound = 0.0;                      // the bound of the last query's window
        bool inside_known = false;
        auto fix_point = [&]() KESTRUM_ALWAYS_INLINE {
            qx = skew(xi, last, gx_);
            qy = skew(yi, last, gy_);
        };
        auto locate = [&]() KESTRUM_ALWAYS_INLINE {
            fix_point();
            const double at = std::max(kestrum::magnitude(xi), kestrum::magnitude(yi));
            double spare;
            if (!kGravity && at <= grid.largest_magnitude()) {
                // Without gravity the fixed point is i itself, within the
                // largest magnitude of the gridded particles: the bounds,
                // the slack and most of the pad made for that magnitude
                // (and a whole loop's chain) hold, ready before i's own
                // position is.
                const Bounds& b = bounds_within(grid.largest_magnitude());
                bound = fixed_bound = b.bound;
                slack = b.slack;
                spare = b.pad_part;
            } else {
                bound = at + kDrift;
                slack = chain_slack(bound, last);
                fixed_bound = std::max(kestrum::magnitude(qx), kestrum::magnitude(qy)) + kDrift;
                spare = slack + 1e-9 * (1.0 + fixed_bound);
            }
            Cells cells{};
            // (Without gravity the window holds for the bounds and pads it
            // was made with: it is made again wherever they change, even
            // where the query's cells stay.)
            if constexpr (!kGravity) {
                const double b = std::min(bound, fixed_bound);
                if (b != window_bound) inside_known = false;
                window_bound = b;
            }
            each_level([&](int l) KESTRUM_ALWAYS_INLINE {
                const double d = (ri + grid.level_radius(l)) * (1.0 + 1e-9) + spare;
                if constexpr (!kGravity) {
                    if (d != pad[l]) inside_known = false;
                }
                pad[l] = d;
                cells.at[l] = grid.cells_meeting(l, qx - d, qx + d, qy - d, qy + d);
            });
            // Squares of the reach are safe from overflow and underflow
            // within these bounds; elsewhere every candidate is visited.
            // (Beyond them a reach squared exceeds every squared distance
            // of gridded particles, or overflows, and the prefilter passes
            // every particle anyway: the smallest level's pad decides.)
            prefilter = pad[0] <= 1e100 && slack <= 1e100;
            return cells;
        };
        // Adds the particles of every cell of `now` (the cells within reach
        // of the fixed point) that has not been looked at yet in this loop:
        // every particle that i might reach over the rest of its loop if
        // nothing pushes it lies in one of them.
        auto gather = [&](const Cells& now) KESTRUM_ALWAYS_INLINE {
            if (have_range && !moved_in_loop) {
                // i has just moved for the first time.
                moved_in_loop = true;
                // The particles the first query dropped are candidates
                // after all.
                if (!moved) add_all_in(range, i, last);
                moved = true;
            }
            if (have_range && contains(range, now)) return;
            // (Without gravity the grid is built with a zero step and keeps
            // each cell's particles in index order: the walk stops at the
            // first whose visit is past.)
            each_level([&](int l) KESTRUM_ALWAYS_INLINE {
                grid.for_each_in_unmarked(
                    l, now.at[l], have_range ? &range.at[l] : nullptr, i,
                    kGravity ? ParticleGrid::kNone : last, [&](std::int32_t p) {
                        if ((!kGravity || p > last) && p != i && (moved || passes_prefilter(p))) {
                            candidates.add(p);
                        }
                    });
            });
            range = now;
            inside_known = false;
            have_range = true;
        };
        // After a push: the fixed point moves. True when the slack and the
        // pad still hold for it (see above).
        auto refix = [&]() KESTRUM_ALWAYS_INLINE {
            fix_point();
            return kestrum::magnitude(xi) <= bound && kestrum::magnitude(yi) <= bound &&
                   kestrum::magnitude(qx) <= fixed_bound && kestrum::magnitude(qy) <= fixed_bound;
        };
        // The same, and the cells around the moved fixed point are looked at
        // unless the last query's already cover them. True when it may have
        // added candidates.
        auto relocate = [&]() KESTRUM_ALWAYS_INLINE {
            if constexpr (!kGravity) {
                // Without gravity the fixed point is i itself, and the bounds
                // and every level's interior narrow to one window of
                // positions, made once per query: four comparisons a push.
                if (moved_in_loop) {
                    fix_point();
                    if (!inside_known) {
                        window = Window::within(window_bound);
                        each_level([&](int l) KESTRUM_ALWAYS_INLINE {
                            window.narrow(grid.interior_of(l, range.at[l]), pad[l]);
                        });
                        inside_known = true;
                    }
                    if (window.holds(xi, yi)) return false;
                }
                gather(locate());
                return true;
            }
            if (moved_in_loop && refix()) {
                if (!inside_known) {
                    each_level([&](int l) KESTRUM_ALWAYS_INLINE {
                        inside[l] = grid.interior_of(l, range.at[l]);
                    });
                    inside_known = true;
                }
                bool within = true;
                each_level([&](int l) KESTRUM_ALWAYS_INLINE {
                    const double d = pad[l];
                    within = within && qx - d >= inside[l].lo_x && qx + d <= inside[l].hi_x &&
                             qy - d >= inside[l].lo_y && qy + d <= inside[l].hi_y;
                });
                if (within) return false;
            }
            gather(locate());
            return true;
        };
        // Makes the visit (i, j), with the gravity chain advanced to it;
        // true when it moved i, bit for bit. (A visit that leaves i's
        // coordinates as they were changes nothing for the rest of the loop.)
        auto step = [&](std::int32_t j) KESTRUM_ALWAYS_INLINE {
            fall(xi, yi, j - last);
            last = j;
            const double x_before = xi, y_before = yi;
            return visit(i, j, xi, yi) && any_in_reach &&
                   (bits_of(xi) != bits_of(x_before) || bits_of(yi) != bits_of(y_before));
        };
        // Most loops of a sparse scene find only a few particles that pass
        // the first query's prefilter, and most never move i: those few,
        // with i, are sorted into index order in a small array and visited
        // from there. Should a visit move i, the rest of what the query
        // found become candidates in the set, and the loop goes on from
        // there.
        FirstQuery q;
        bool through_few = false;
        if (any_in_reach) {
            const Cells first = locate();
            if (grid.covers_most(first.at)) {
                // Where i reaches most of the grid, nearly every particle is
                // a candidate: they are read in index order straight from
                // the nodes, and the prefilter decides each visit from the
                // fixed point of the moment.
                bool moved_here = false;
                for (std::int32_t j = 0; j < count_; ++j) {
                    if (j != i && !(grid.is_listed(j) && passes_prefilter(j))) continue;
                    if (step(j)) {
                        if (!refix()) (void)locate();
                        moved_here = true;
                    }
                }
                end_loop(moved_here);
                finish(i, xi, yi, last);
                return;
            }
            through_few = !moved && prefilter && !grid.has_wild() &&
                          first_query_into(q, first, i, ri, qx, qy, slack);
            if (through_few) {
                range = first;
                have_range = true;
                // i's own visit, where it provably leaves i where it is
                // (most loops), is left out of the few: it changes nothing
                // unless a visit before it moves i, and then the few are
                // chosen again with i among them (or i becomes a candidate).
                if (!(ri + ri > 0.0) || self_visit_keeps_closely(xi, yi)) {
                    sort_few(q.few, q.passed);
                } else {
                    insert_in_order(q.few, q.passed, i);
                }
            } else {
                gather(first);
            }
        }
        if (!through_few) {
            grid.for_each_wild([&](std::int32_t p) {
                if (p != i) candidates.add(p);
            });
            candidates.add(i);
        }

        if (through_few) {
            for (std::int32_t k = 0; k < q.passed;) {
                if (!step(q.few[k++])) continue;
                // (While the slack and the pad still hold, only the fixed
                // point moves: the few are chosen again without waiting for
                // them to be made again.)
                Cells now{};
                if (refix()) {
                    each_level([&](int l) KESTRUM_ALWAYS_INLINE {
                        const double d = pad[l];
                        now.at[l] = grid.cells_meeting(l, qx - d, qx + d, qy - d, qy + d);
                    });
                } else {
                    now = locate();
                }
                if (prefilter && contains(range, now)) {
                    // Everything i can still reach from where the push
                    // took it lies in the first query's cells, and those
                    // particles are where the query found them: the few
                    // are chosen again from what it found.
                    refilter(q, i, last, ri, qx, qy, slack);
                    k = 0;
                    continue;
                }
                // The particles the first query dropped are candidates after
                // all, and so are the rest of the few (i among them if its
                // visit is to come).
                leave_few(q, k, i, last);
                each_level([&](int l) KESTRUM_ALWAYS_INLINE { grid.mark(l, range.at[l], i); });
                through_few = false;
                moved = true;
                gather(now);
                break;
            }
        }
        if (!through_few) {
            candidates.take_all([&](std::int32_t j) KESTRUM_ALWAYS_INLINE {
                // Most candidates are clearly out of reach: their skewed
                // distance from the fixed point settles them without
                // advancing the chain.
                if (moved && j != i && !passes_prefilter(j)) return false;
                return step(j) && relocate();
            });
        }
        end_loop(moved_in_loop);
        finish(i, xi, yi, last);
    }

    // Whether the next loop starts by sorting: while most loops move i,
    // looking at the cells twice costs more than it saves.
    void end_loop(bool moved_in_loop) noexcept {
        if (moved_in_loop) ++moved_loops_;
        if (++loops_ == kLoopsPerChoice) {
            start_sorted_ = 2 * moved_loops_ < kLoopsPerChoice;
            grid.keep_runs(start_sorted_);
            loops_ = 0;
            moved_loops_ = 0;
        }
    }

    static constexpr std::int32_t kFew = 32; // room for what a first query finds, and i

    // What the first query of a loop found: every particle of its cells but
    // i, and those that passed the prefilter.
    struct FirstQuery {
        // (Room for a block copied whole at the end.)
        std::int32_t all[kFew + ParticleGrid::kRunSpare];
        std::int32_t few[kFew];
        std::int32_t found = 0, passed = 0;
    };

    // The first query of i's loop, from the fixed point (qx, qy), into q,
    // deciding the prefilter without branching on its verdict. It leaves
    // the cells unmarked (marked only should i move). False, with nothing
    // kept, when more particles lie in the cells than q holds (with room
    // for i among the few). The particles of every row are put together
    // first (a clean row's run copied in one block of fixed size, whatever
    // its length), then decided in one loop: a loop per row, of one to
    // three particles as a rule, would end at a branch no predictor guesses
    // every time.
    bool first_query_into(FirstQuery& q, const Cells& range, std::int32_t i, double ri, double qx,
                          double qy, double slack) noexcept {
        constexpr std::int32_t kBlock = ParticleGrid::kRunSpare;
        std::int32_t found = 0;
        bool fits = true;
        each_level([&](int l) KESTRUM_ALWAYS_INLINE {
            if (!fits) return;
            grid.for_each_in_rows(
                l, range.at[l],
                [&](const std::int32_t* entries, std::int32_t length) KESTRUM_ALWAYS_INLINE {
                    if (static_cast<std::uint32_t>(length) > kBlock || length > kFew - found) {
                        // (No run where a negative radius turns the box
                        // inside out.)
                        if (length <= 0) return;
                        fits = fits && length <= kFew - found;
                        if (fits) {
                            for (std::int32_t k = 0; k < length; ++k) q.all[found + k] = entries[k];
                            found += length;
                        }
                        return;
                    }
                    std::memcpy(q.all + found, entries, sizeof(std::int32_t) * kBlock);
                    found += length;
                },
                [&](std::int32_t p) KESTRUM_ALWAYS_INLINE {
                    if (found == kFew) {
                        fits = false;
                        return;
                    }
                    q.all[found++] = p;
                });
        });
        // (i among them, and room for i among the few.)
        if (!fits || found == kFew) return false;
        std::int32_t others = 0, passed = 0;
        for (std::int32_t a = 0; a < found; ++a) {
            const std::int32_t p = q.all[a];
            const int passes = static_cast<int>(near_enough(grid.node(p), ri, qx, qy, slack));
            const int other = static_cast<int>(p != i);
            q.all[others] = p;
            others += other;
            q.few[passed] = p;
            passed += passes & other;
        }
        q.found = others;
        q.passed = passed;
        return true;
    }

    // Adds what the first query found, with a visit still to come, to the
    // candidates: the particles that failed the prefilter and the few from
    // next_few on, and i if its own visit is to come (the few may have
    // left it out; see gridded_loop).
    void leave_few(const FirstQuery& q, std::int32_t next_few, std::int32_t i,
                   std::int32_t last) noexcept {
        for (std::int32_t a = 0; a < q.found; ++a) {
            const std::int32_t p = q.all[a];
            if (p > last && p != i) candidates.add(p);
        }
        for (std::int32_t k = next_few; k < q.passed; ++k) candidates.add(q.few[k]);
        if (i > last) candidates.add(i);
    }

    // After a push that left i's reach within the first query's cells: the
    // few become the particles the query found whose visit is still to
    // come and that pass the prefilter from the fixed point (qx, qy) of the
    // moment, with i if its own visit is to come, in index order.
    void refilter(FirstQuery& q, std::int32_t i, std::int32_t last, double ri, double qx, double qy,
                  double slack) noexcept {
        q.passed = 0;
        for (std::int32_t a = 0; a < q.found; ++a) {
            const std::int32_t p = q.all[a];
            q.few[q.passed] = p;
            q.passed += static_cast<int>(p > last) &
                        static_cast<int>(near_enough(grid.node(p), ri, qx, qy, slack));
        }
        if (i > last) q.few[q.passed++] = i;
        sort_few(q.few, q.passed);
    }

    // Puts i among the n indices of `few` and sorts them into index order.
    static void insert_in_order(std::int32_t* few, std::int32_t& n, std::int32_t i) noexcept {
        few[n++] = i;
        sort_few(few, n);
    }
    // (They are few: by insertion.)
    static void sort_few(std::int32_t* few, std::int32_t n) noexcept {
        for (std::int32_t k = 1; k < n; ++k) {
            const std::int32_t v = few[k];
            std::int32_t at = k;
            while (at > 0 && few[at - 1] > v) {
                few[at] = few[at - 1];
                --at;
            }
            few[at] = v;
        }
    }

    // Adds every particle of the cells of `range` whose visit is still to
    // come. (Kept out of line: it is rare, and the loop's own state stays in
    // registers.)
    KESTRUM_NOINLINE void add_all_in(const Cells& range, std::int32_t i,
                                     std::int32_t last) noexcept {
        each_level([&](int l) {
            grid.for_each_in(l, range.at[l], [&](std::int32_t p) {
                if (p > last && p != i) candidates.add(p);
            });
        });
    }

    // How far apart, at most, the skewed coordinates of a visit can lie from
    // the exact ones: i's chain rounds at each of the remaining additions by
    // at most half an ulp of the largest value it can reach, and the skewed
    // coordinates of i and of the particles in the grid round twice each.
    // Generously bounded by four times the sum of those roundings.
    // (`bound` bounds the magnitude of i's coordinates; the particles not
    // yet visited in the loop have not moved since grid.largest_magnitude()
    // took them in.)
    // The bounds of a loop (see gridded_loop) for coordinates and fixed
    // points of magnitude up to `largest`, with the slack of a whole loop's
    // chain and the part of the pad that does not depend on the radii;
    // made again only when `largest` grows.
    struct Bounds {
        double largest = -1.0, bound = 0.0, slack = 0.0, pad_part = 0.0;
    };
    const Bounds& bounds_within(double largest) noexcept {
        if (largest != bounds_.largest) {
            bounds_.largest = largest;
            bounds_.bound = largest + kDrift;
            bounds_.slack = chain_slack(bounds_.bound, -1);
            bounds_.pad_part = bounds_.slack + 1e-9 * (1.0 + bounds_.bound);
        }
        return bounds_;
    }

    double chain_slack(double bound, std::int32_t last) const noexcept {
        const double steps = static_cast<double>(count_ - last) + 2.0;
        const double magnitude = bound + grid.largest_magnitude() + 2.0 * pass_gravity_ + 1.0;
        return steps * magnitude * 0x1p-51 + 1e-300;
    }

    ParticleGrid& grid;
    CandidateSet& candidates;
    double* x_;
    double* y_;
    const double* r_;
    std::int32_t count_;
    double gx_, gy_;
    double pass_gravity_; // bounds the distance gravity moves a particle in one pass
    static constexpr int kLoopsPerChoice = 32;
    // How far i may drift in magnitude before a query's slack is made
    // again (a push moves it by one unit).
    static constexpr double kDrift = 64.0;
    bool start_sorted_ = true;
    // Pushed particles not yet filed again (see file_later).
    static constexpr int kPendingRoom = 64;
    std::int32_t pending_[kPendingRoom];
    int pending_count_ = 0;
    Bounds bounds_;
    int loops_ = 0, moved_loops_ = 0;
};

// Runs the pass's loops over a grid of several levels (particle_pass_levels.cpp).
void run_with_levels(const ParticleColumns& p, bool gravity, double gx, double gy,
                     ParticleScratch& s) noexcept;

} // namespace particle_loops
} // namespace kestrum

#endif
