// A box whose edges lie within the interior of a cell range meets no cell
// outside that range, in every level: the pass relies on it to skip queries
// after a push.
// Checked on grids of ordinary, far-off and tiny extent, with boxes near the
// interior's bounds, where rounding decides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "passes/particle_grid.h"

namespace {

using kestrum::ParticleGrid;

TEST(ParticleGridInterior, BoxesWithinItMeetOnlyTheRangesCells) {
    struct Extent {
        double origin, span;
    };
    // (A span of a few ulps of the origin leaves cells narrower than the
    // coordinates' rounding: the interior must then admit nothing it cannot
    // vouch for.)
    const Extent extents[] = {{0.0, 60.0}, {-1e6, 3e3}, {1e12, 500.0}, {1e15, 0.5}, {0.0, 1e-300}};
    std::mt19937 rng(5);
    for (const Extent& e : extents) {
        constexpr std::size_t count = 400;
        std::uniform_real_distribution<double> position(e.origin, e.origin + e.span);
        // (A tenth of them large: a level of coarser cells, where the
        // spread calls for one.)
        std::vector<double> x(count), y(count), r(count);
        for (std::size_t p = 0; p < count; ++p) {
            x[p] = position(rng);
            y[p] = position(rng);
            r[p] = p % 10 == 0 ? 20.0 : 1.0;
        }
        ParticleGrid grid;
        ASSERT_TRUE(grid.build(x.data(), y.data(), r.data(), count, 0.0, 0.0));
        for (int l = 0; l < grid.levels(); ++l) {
            const ParticleGrid::CellRange all =
                grid.cells_meeting(l, -HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL);
            std::uniform_int_distribution<std::int32_t> column(all.cx0, all.cx1),
                row(all.cy0, all.cy1);
            int admitted = 0;
            for (int k = 0; k < 3000; ++k) {
                std::int32_t cx0 = column(rng), cx1 = column(rng), cy0 = row(rng), cy1 = row(rng);
                if (cx0 > cx1) std::swap(cx0, cx1);
                if (cy0 > cy1) std::swap(cy0, cy1);
                const ParticleGrid::CellRange range{cx0, cx1, cy0, cy1};
                const ParticleGrid::Interior in = grid.interior_of(l, range);
                // Boxes from just inside the bounds to a few ulps beyond them.
                auto near = [&](double bound, double toward) {
                    if (!std::isfinite(bound)) return position(rng);
                    double v = bound;
                    for (int step = static_cast<int>(rng() % 5); step > 0; --step) {
                        v = std::nextafter(v, toward);
                    }
                    return v;
                };
                const double x0 = near(in.lo_x, rng() % 2 ? HUGE_VAL : -HUGE_VAL);
                const double x1 = near(in.hi_x, rng() % 2 ? HUGE_VAL : -HUGE_VAL);
                const double y0 = near(in.lo_y, rng() % 2 ? HUGE_VAL : -HUGE_VAL);
                const double y1 = near(in.hi_y, rng() % 2 ? HUGE_VAL : -HUGE_VAL);
                if (!(x0 >= in.lo_x && x1 <= in.hi_x && y0 >= in.lo_y && y1 <= in.hi_y)) continue;
                ++admitted;
                EXPECT_TRUE(range.contains(grid.cells_meeting(l, x0, x1, y0, y1)))
                    << "extent " << e.origin << " + " << e.span << ", cells " << cx0 << ".." << cx1
                    << " x " << cy0 << ".." << cy1 << ", box " << x0 << ".." << x1 << " x " << y0
                    << ".." << y1;
            }
            // On grids whose cells are wider than the coordinates' rounding,
            // the interior admits boxes right at its bounds.
            if (e.span > 1e-6 * std::fabs(e.origin) + 1e-200) {
                EXPECT_GT(admitted, 300);
            }
        }
    }
}

} // namespace
