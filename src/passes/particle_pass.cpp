// The particle pass, fast. It gives the reference pass's results bit for bit
// by making only the visits that can have an effect, in the reference's
// order, with the reference's arithmetic:
//
// - Within the loop of particle i, another particle j moves only at its own
//   visit (i, j), so it sits where the loop found it until then; i moves only
//   by gravity (one addition per visit, whatever the visit does) and by its
//   pushes.
// - So after its visit `last`, i at P reaches j's visit at about
//   P + (j - last) g, and can only push j if j's skewed position
//   x_j - j g lies within reach of the fixed point P - last g. The grid files
//   particles by skewed position (particle_grid.h); one query per stretch
//   between pushes, widened by a bound on the rounding of the gravity chain,
//   finds every particle that might be reached, and a cheap widened distance
//   test in skewed coordinates drops most of them.
// - Only the survivors are visited: the chain is advanced exactly
//   (gravity_chain.h) to each of their visits, in index order, and decided
//   by the exact radius test.
// - A push moves i by one unit: the query is made again from the moved
//   fixed point, unless its box stays within the cells already looked at.
//   Particles whose visit is already past need no look: they were out of
//   reach when it came. A visit that leaves i's coordinates as they were,
//   bit for bit, moves nothing.
// - Where the radii spread widely the grid files them in levels by radius
//   class (particle_grid.h): a query looks at each level with i's radius
//   plus that level's largest, so small particles are found in small cells
//   and the few large ones in coarse cells. Everything a query keeps (the
//   cells looked at, their marks, the interior a push may move the fixed
//   point within without a new query) is kept level by level; a grid of
//   one level runs without the loops over levels.
// - Where i's first query reaches half the grid or more (everything
//   overlapping), nearly every particle is a candidate: such a loop reads
//   the particles in index order straight from the nodes.
// - Until i first moves, the first query's prefilter verdicts are final, so
//   it keeps only the particles that pass; most loops of a sparse scene
//   never move i. Those few (and i) are sorted in a small array, decided
//   without a branch on the verdict; the query keeps the rest beside them
//   for when i moves after all: while a push leaves i's reach within the
//   query's cells, the few are chosen again from them. Where most loops
//   move i, every particle of the cells looked at is kept and the
//   prefilter decides at each visit.
// - A push's direction is point_direction's whole degree, decided without
//   atan2 wherever that is provably the same (whole_degree_direction.h), and
//   its unit vector comes from the table of the very values lengthdir
//   gives; self visits that provably change nothing are skipped
//   (self_visit.h).
#include "passes/particle_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/geometry.h"
#include "passes/gravity_chain.h"
#include "passes/particle_loops.h"
#include "passes/particle_strip_pass.h"
#include "passes/reference_passes.h"

namespace kestrum {

void particle_pass(const ParticleColumns& p, const GravitySettings& g,
                   PassScratch& scratch) noexcept {
    if (p.count == 0) return;
    const bool gravity = g.switch_value != 1.0;
    const double gx = gravity ? lengthdir_x(g.strength / 50.0, g.direction) : 0.0;
    const double gy = gravity ? lengthdir_y(g.strength / 50.0, g.direction) : 0.0;
    if (gravity && !(std::isfinite(gx) && std::isfinite(gy))) {
        // After its first gravity step every particle has a NaN or infinite
        // coordinate, so no distance is finite and nothing is pushed: each
        // particle just runs through its chain, which stops changing after
        // at most two steps.
        const auto steps = static_cast<std::int32_t>(std::min<std::size_t>(p.count, INT32_MAX));
        for (std::size_t i = 0; i < p.count; ++i) {
            p.x[i] = advance(p.x[i], gx, steps);
            p.y[i] = advance(p.y[i], gy, steps);
        }
        return;
    }
    ParticleScratch& s = scratch.particle;
    if (!gravity && s.strips.build(p.x, p.y, p.radius, p.count)) {
        particle_strip_pass(p, s.strips);
        return;
    }
    if (!s.grid.build(p.x, p.y, p.radius, p.count, gx, gy) || !s.candidates.prepare(p.count)) {
        particle_pass_reference(p, g);
        return;
    }
    if (s.grid.levels() > 1) {
        particle_loops::run_with_levels(p, gravity, gx, gy, s);
    } else if (gravity) {
        particle_loops::Pass<true, false>(p, gx, gy, s).run();
    } else {
        particle_loops::Pass<false, false>(p, gx, gy, s).run();
    }
}

} // namespace kestrum
