// The particle grid follows its lists either through the links kept in the
// nodes (large grids) or through the links kept apart from them (small
// ones): both must find the same particles in every cell, also after
// particles have moved between cells, into the wild lists and out of reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "passes/particle_grid.h"

namespace {

using kestrum::ParticleGrid;

// Every particle each query finds, cell by cell over the whole grid, and the
// wild ones, in the order the grid gives them.
std::vector<std::int32_t> everything_found(ParticleGrid& grid, std::int32_t mark) {
    std::vector<std::int32_t> found;
    const ParticleGrid::CellRange all =
        grid.cells_meeting(-HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL);
    for (std::int32_t cy = all.cy0; cy <= all.cy1; ++cy) {
        for (std::int32_t cx = all.cx0; cx <= all.cx1; ++cx) {
            const ParticleGrid::CellRange cell{cx, cx, cy, cy};
            grid.for_each_in_unmarked(cell, nullptr, mark,
                                      [&](std::int32_t p) { found.push_back(p); });
            found.push_back(-2); // the end of a cell
        }
    }
    grid.for_each_wild([&](std::int32_t p) { found.push_back(p); });
    return found;
}

TEST(ParticleGrid, BothWaysOfFollowingTheListsFindTheSameParticles) {
    constexpr std::size_t count = 600;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> position(0.0, 60.0), radius(0.5, 3.0);
    std::vector<double> x(count), y(count), r(count);
    for (std::size_t p = 0; p < count; ++p) {
        x[p] = position(rng);
        y[p] = position(rng);
        r[p] = radius(rng);
    }
    r[7] = 200.0;       // wild for its radius
    x[9] = 1e17;        // wild, far away
    y[11] = NAN;        // inert
    ParticleGrid apart; // (600 particles: the links apart from the nodes)
    ParticleGrid in_nodes(0);
    ASSERT_TRUE(apart.build(x.data(), y.data(), r.data(), count, 0.0, 0.0));
    ASSERT_TRUE(in_nodes.build(x.data(), y.data(), r.data(), count, 0.0, 0.0));
    std::int32_t mark = 0;
    EXPECT_EQ(everything_found(apart, mark), everything_found(in_nodes, mark));
    // Moves across cells, out of the working range and back, to NaN.
    std::uniform_int_distribution<std::int32_t> any(0, static_cast<std::int32_t>(count) - 1);
    for (int round = 0; round < 20; ++round) {
        for (int k = 0; k < 50; ++k) {
            const std::int32_t p = any(rng);
            const int kind = k % 10;
            x[p] = kind == 0 ? 1e18 : (kind == 1 ? NAN : position(rng));
            y[p] = position(rng);
            apart.update(p, x[p], y[p]);
            in_nodes.update(p, x[p], y[p]);
        }
        ++mark;
        ASSERT_EQ(everything_found(apart, mark), everything_found(in_nodes, mark))
            << "round " << round;
    }
}

} // namespace
