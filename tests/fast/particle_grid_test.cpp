// The particle grid follows its lists either through the links kept in the
// nodes (large grids) or through the links kept apart from them (small
// ones): both must find the same particles in every cell, also after
// particles have moved between cells, into the wild lists and out of reach.
// And every particle must be in the cell of its current position, once, and
// a query for those above an index must find exactly them: in decreasing
// index order, where the grid keeps its lists in order (without gravity).
// (With gravity, in no order, every particle is still in its cell's list.)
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

struct Found {
    std::vector<std::vector<std::int32_t>> cells; // sorted, row by row
    std::vector<std::int32_t> wild;               // sorted
    bool operator==(const Found& o) const { return cells == o.cells && wild == o.wild; }
};

ParticleGrid::CellRange everywhere(const ParticleGrid& grid) {
    return grid.cells_meeting(-HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL);
}

// What each cell of the grid holds, by cell-by-cell queries.
Found found_by_cells(ParticleGrid& grid, std::int32_t mark) {
    Found found;
    const ParticleGrid::CellRange all = everywhere(grid);
    for (std::int32_t cy = all.cy0; cy <= all.cy1; ++cy) {
        for (std::int32_t cx = all.cx0; cx <= all.cx1; ++cx) {
            std::vector<std::int32_t> cell;
            grid.for_each_in_unmarked(ParticleGrid::CellRange{cx, cx, cy, cy}, nullptr, mark,
                                      [&](std::int32_t p) { cell.push_back(p); });
            std::sort(cell.begin(), cell.end());
            found.cells.push_back(cell);
        }
    }
    grid.for_each_wild([&](std::int32_t p) { found.wild.push_back(p); });
    std::sort(found.wild.begin(), found.wild.end());
    return found;
}

// What each cell should hold: the particles whose position lies in it, as
// the grid's own cell arithmetic places a point (no gravity: the skewed
// positions are the positions).
Found expected(const ParticleGrid& grid, const std::vector<double>& x, const std::vector<double>& y,
               const std::vector<double>& r) {
    const ParticleGrid::CellRange all = everywhere(grid);
    const std::int32_t columns = all.cx1 - all.cx0 + 1;
    Found want;
    want.cells.resize(static_cast<std::size_t>(columns * (all.cy1 - all.cy0 + 1)));
    for (std::size_t p = 0; p < x.size(); ++p) {
        const auto q = static_cast<std::int32_t>(p);
        if (std::isnan(x[p]) || std::isnan(y[p])) continue; // inert
        if (std::fabs(x[p]) > 1e15 || r[p] > 100.0) {
            want.wild.push_back(q);
            continue;
        }
        const ParticleGrid::CellRange at = grid.cells_meeting(x[p], x[p], y[p], y[p]);
        want.cells[static_cast<std::size_t>(at.cy0 * columns + at.cx0)].push_back(q);
    }
    return want;
}

// Each cell's particles above `above`, as the query for them finds them (in
// the order found), against those above it of what the cell holds, in
// decreasing order.
void expect_found_above(ParticleGrid& grid, const Found& want, std::int32_t above,
                        std::int32_t& mark) {
    const ParticleGrid::CellRange all = everywhere(grid);
    std::size_t cell = 0;
    for (std::int32_t cy = all.cy0; cy <= all.cy1; ++cy) {
        for (std::int32_t cx = all.cx0; cx <= all.cx1; ++cx, ++cell) {
            std::vector<std::int32_t> found;
            grid.for_each_in_unmarked(ParticleGrid::CellRange{cx, cx, cy, cy}, nullptr, ++mark,
                                      above, [&](std::int32_t p) { found.push_back(p); });
            std::vector<std::int32_t> expected;
            for (const std::int32_t p : want.cells[cell]) {
                if (p > above) expected.push_back(p);
            }
            std::sort(expected.rbegin(), expected.rend());
            ASSERT_EQ(found, expected) << "cell " << cx << ", " << cy << " above " << above;
        }
    }
}

// Every particle the row-by-row query finds over the whole grid, sorted.
std::vector<std::int32_t> found_by_rows(const ParticleGrid& grid) {
    std::vector<std::int32_t> found;
    grid.for_each_in_rows(
        everywhere(grid),
        [&](const std::int32_t* entries, std::int32_t length) {
            found.insert(found.end(), entries, entries + length);
        },
        [&](std::int32_t p) { found.push_back(p); });
    std::sort(found.begin(), found.end());
    return found;
}

TEST(ParticleGrid, BothWaysOfFollowingTheListsFindEveryParticleInTheCellOfItsPosition) {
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
    // (A gravity step far too small to move any skewed position from the
    // position itself: the same cells, with the lists in no order.)
    ParticleGrid falling;
    ASSERT_TRUE(apart.build(x.data(), y.data(), r.data(), count, 0.0, 0.0));
    ASSERT_TRUE(in_nodes.build(x.data(), y.data(), r.data(), count, 0.0, 0.0));
    ASSERT_TRUE(falling.build(x.data(), y.data(), r.data(), count, 0.0, 1e-300));
    std::int32_t mark = 0;
    EXPECT_EQ(everything_found(apart, mark), everything_found(in_nodes, mark));
    ++mark;
    EXPECT_EQ(found_by_cells(apart, mark), expected(apart, x, y, r));
    // Moves across cells, out of the working range and back, to NaN, and
    // small ones, mostly within a cell.
    std::uniform_int_distribution<std::int32_t> any(0, static_cast<std::int32_t>(count) - 1);
    std::uniform_real_distribution<double> nudge(-1.5, 1.5);
    for (int round = 0; round < 20; ++round) {
        for (int k = 0; k < 50; ++k) {
            const std::int32_t p = any(rng);
            const int kind = k % 10;
            if (kind >= 5 && std::isfinite(x[p]) && std::fabs(x[p]) <= 60.0) {
                x[p] = std::clamp(x[p] + nudge(rng), 0.0, 60.0);
                y[p] = std::clamp(y[p] + nudge(rng), 0.0, 60.0);
            } else {
                x[p] = kind == 0 ? 1e18 : (kind == 1 ? NAN : position(rng));
                y[p] = position(rng);
            }
            apart.update(p, x[p], y[p]);
            in_nodes.update(p, x[p], y[p]);
            falling.update(p, x[p], y[p]);
        }
        ++mark;
        ASSERT_EQ(everything_found(apart, mark), everything_found(in_nodes, mark))
            << "round " << round;
        ++mark;
        const Found want = expected(apart, x, y, r);
        ASSERT_EQ(found_by_cells(apart, mark), want) << "round " << round;
        // The whole grid at once.
        std::vector<std::int32_t> in_cells;
        apart.for_each_in(everywhere(apart), [&](std::int32_t p) { in_cells.push_back(p); });
        std::vector<std::int32_t> gridded;
        for (const auto& cell : want.cells) gridded.insert(gridded.end(), cell.begin(), cell.end());
        std::sort(gridded.begin(), gridded.end());
        std::sort(in_cells.begin(), in_cells.end());
        EXPECT_EQ(in_cells, gridded) << "round " << round;
        EXPECT_EQ(found_by_rows(apart), gridded) << "round " << round;
        // Those cells are marked now: a second look finds nothing.
        bool any_found = false;
        apart.for_each_in_unmarked(everywhere(apart), nullptr, mark,
                                   [&](std::int32_t) { any_found = true; });
        EXPECT_FALSE(any_found) << "round " << round;
        // Each cell's particles above an index, and only those, where the
        // lists are in order; with gravity they are in none.
        for (const std::int32_t above : {-1, 0, 299, 598, 599}) {
            expect_found_above(apart, want, above, mark);
            expect_found_above(in_nodes, want, above, mark);
        }
        ASSERT_TRUE(apart.lists_in_order());
        ASSERT_FALSE(falling.lists_in_order());
        ASSERT_EQ(found_by_cells(falling, ++mark), want) << "round " << round;
    }
}

// Without gravity the build takes the positions as they are; with a step of
// -0.0 it skews them (v - p * -0.0, which only turns -0.0 into +0.0). Both
// must file every particle alike, radius-wild, far, inert and far-flung
// gridded ones included, and bound the same coordinates.
TEST(ParticleGrid, FilingWithAndWithoutSkewingAgrees) {
    constexpr std::size_t count = 400;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> position(-30.0, 30.0), radius(0.5, 3.0);
    std::vector<double> x(count), y(count), r(count);
    for (std::size_t p = 0; p < count; ++p) {
        x[p] = position(rng);
        y[p] = position(rng);
        r[p] = radius(rng);
    }
    x[3] = -0.0;
    y[3] = -0.0;
    x[5] = -4e14;      // gridded (in an edge cell), far from the others
    r[8] = 500.0;      // wild for its radius, its coordinates counted as well
    x[13] = 1e17;      // far
    y[21] = NAN;       // inert
    r[34] = -HUGE_VAL; // inert
    // The largest coordinate that counts: the gridded one's or the
    // radius-wild one's.
    const struct { double wild_x, largest; } cases[] = {{1e14, 4e14}, {5e14, 5e14}};
    for (const auto& c : cases) {
        x[8] = c.wild_x;
        ParticleGrid plain, skewing;
        ASSERT_TRUE(plain.build(x.data(), y.data(), r.data(), count, 0.0, 0.0));
        ASSERT_TRUE(skewing.build(x.data(), y.data(), r.data(), count, -0.0, -0.0));
        EXPECT_EQ(found_by_cells(plain, 0), found_by_cells(skewing, 0));
        EXPECT_EQ(found_by_rows(plain), found_by_rows(skewing));
        for (std::size_t p = 0; p < count; ++p) {
            const auto q = static_cast<std::int32_t>(p);
            EXPECT_EQ(plain.is_gridded(q), skewing.is_gridded(q)) << p;
            EXPECT_EQ(plain.is_wild(q), skewing.is_wild(q)) << p;
        }
        EXPECT_TRUE(plain.is_gridded(5) && plain.is_wild(8) && plain.is_wild(13) &&
                    !plain.is_listed(21) && !plain.is_listed(34));
        EXPECT_EQ(plain.largest_magnitude(), c.largest);
        EXPECT_EQ(skewing.largest_magnitude(), c.largest);
    }
}

// A query that is told which cells were looked at already (`seen`) finds
// the particles of every other cell of its range, and only those: seen
// cells inside the range, across its edges, around it, apart from it, and
// the same as the range.
TEST(ParticleGrid, QueriesLeaveOutTheCellsAlreadySeen) {
    constexpr std::size_t count = 400;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> position(0.0, 60.0), radius(1.0, 3.0);
    std::vector<double> x(count), y(count), r(count);
    for (std::size_t p = 0; p < count; ++p) {
        x[p] = position(rng);
        y[p] = position(rng);
        r[p] = radius(rng);
    }
    ParticleGrid grid;
    ASSERT_TRUE(grid.build(x.data(), y.data(), r.data(), count, 0.0, 0.0));
    const ParticleGrid::CellRange range{3, 9, 2, 8};
    const ParticleGrid::CellRange seens[] = {
        {5, 6, 4, 5},     {0, 4, 0, 3}, {8, 15, 7, 15}, {2, 10, 1, 9},
        {12, 14, 12, 14}, {3, 9, 2, 8}, {3, 3, 2, 8},   {9, 9, 8, 8},
    };
    std::int32_t mark = 0;
    for (const ParticleGrid::CellRange& seen : seens) {
        std::vector<std::int32_t> found;
        grid.for_each_in_unmarked(range, &seen, ++mark,
                                  [&](std::int32_t p) { found.push_back(p); });
        std::vector<std::int32_t> expected;
        for (std::int32_t cy = range.cy0; cy <= range.cy1; ++cy) {
            for (std::int32_t cx = range.cx0; cx <= range.cx1; ++cx) {
                const bool in_seen =
                    cx >= seen.cx0 && cx <= seen.cx1 && cy >= seen.cy0 && cy <= seen.cy1;
                if (in_seen) continue;
                grid.for_each_in(ParticleGrid::CellRange{cx, cx, cy, cy},
                                 [&](std::int32_t p) { expected.push_back(p); });
            }
        }
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected)
            << "seen " << seen.cx0 << ".." << seen.cx1 << ", " << seen.cy0 << ".." << seen.cy1;
    }
}

// Where 32 cells hold more particles than a 16-bit offset counts, the rows
// are read from the lists: each particle is still found once.
TEST(ParticleGrid, RowsOfCrowdedCellsFindEveryParticleOnce) {
    constexpr std::size_t count = 70000;
    std::vector<double> x(count), y(count), r(count, 1.0);
    for (std::size_t p = 0; p < count; ++p) {
        const bool apart = p % 1000 == 0;
        x[p] = apart ? static_cast<double>(p % 7000) / 10.0 : 0.5;
        y[p] = apart ? static_cast<double>(p % 3000) / 10.0 : 0.5;
    }
    ParticleGrid grid;
    ASSERT_TRUE(grid.build(x.data(), y.data(), r.data(), count, 0.0, 0.0));
    std::vector<std::int32_t> all(count);
    for (std::size_t p = 0; p < count; ++p) all[p] = static_cast<std::int32_t>(p);
    EXPECT_EQ(found_by_rows(grid), all);
}

} // namespace
