// The particle grid follows its lists either through the links kept in the
// nodes (large grids) or through the links kept apart from them (small
// ones): both must find the same particles in every cell, also after
// particles have moved between cells, into the wild lists and out of reach.
// And every particle must be in the cell of its current position, once, in
// the level of its radius, and a query for those above an index must find
// exactly them: in decreasing index order, where the grid keeps its lists
// in order (without gravity). (With gravity, in no order, every particle is
// still in its cell's list.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "passes/particle_grid.h"

namespace {

using kestrum::ParticleGrid;

// Particles at uniform positions in [lo, hi] squared with uniform radii in
// [r0, r1], drawn x, y, r per particle from one seed.
struct Columns {
    std::vector<double> x, y, r;
};
Columns uniform_columns(std::uint32_t seed, std::size_t count, double lo, double hi, double r0,
                        double r1) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> position(lo, hi), radius(r0, r1);
    Columns c{std::vector<double>(count), std::vector<double>(count), std::vector<double>(count)};
    for (std::size_t p = 0; p < count; ++p) {
        c.x[p] = position(rng);
        c.y[p] = position(rng);
        c.r[p] = radius(rng);
    }
    return c;
}

ParticleGrid::CellRange everywhere(const ParticleGrid& grid, int l) {
    return grid.cells_meeting(l, -HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL);
}

// Every particle each query finds, cell by cell over every level, and the
// wild ones, in the order the grid gives them.
std::vector<std::int32_t> everything_found(ParticleGrid& grid, std::int32_t mark) {
    std::vector<std::int32_t> found;
    for (int l = 0; l < grid.levels(); ++l) {
        const ParticleGrid::CellRange all = everywhere(grid, l);
        for (std::int32_t cy = all.cy0; cy <= all.cy1; ++cy) {
            for (std::int32_t cx = all.cx0; cx <= all.cx1; ++cx) {
                const ParticleGrid::CellRange cell{cx, cx, cy, cy};
                grid.for_each_in_unmarked(l, cell, nullptr, mark, ParticleGrid::kNone,
                                          [&](std::int32_t p) { found.push_back(p); });
                found.push_back(-2); // the end of a cell
            }
        }
        found.push_back(-3); // the end of a level
    }
    grid.for_each_wild([&](std::int32_t p) { found.push_back(p); });
    return found;
}

struct Found {
    std::vector<std::vector<std::int32_t>> cells; // sorted, level by level, row by row
    std::vector<std::int32_t> wild;               // sorted
    bool operator==(const Found& o) const { return cells == o.cells && wild == o.wild; }
};

// What each cell holds, sorted, level by level and row by row, as
// collect(l, cell, found) finds it for the range of that one cell.
template <typename Collect>
std::vector<std::vector<std::int32_t>> cell_by_cell(const ParticleGrid& grid, Collect&& collect) {
    std::vector<std::vector<std::int32_t>> cells;
    for (int l = 0; l < grid.levels(); ++l) {
        const ParticleGrid::CellRange all = everywhere(grid, l);
        for (std::int32_t cy = all.cy0; cy <= all.cy1; ++cy) {
            for (std::int32_t cx = all.cx0; cx <= all.cx1; ++cx) {
                std::vector<std::int32_t> cell;
                collect(l, ParticleGrid::CellRange{cx, cx, cy, cy}, cell);
                std::sort(cell.begin(), cell.end());
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

// What each cell of the grid holds, by cell-by-cell queries.
Found found_by_cells(ParticleGrid& grid, std::int32_t mark) {
    Found found;
    found.cells = cell_by_cell(grid, [&](int l, const ParticleGrid::CellRange& cell,
                                         std::vector<std::int32_t>& in) {
        grid.for_each_in_unmarked(l, cell, nullptr, mark, ParticleGrid::kNone,
                                  [&](std::int32_t p) { in.push_back(p); });
    });
    grid.for_each_wild([&](std::int32_t p) { found.wild.push_back(p); });
    std::sort(found.wild.begin(), found.wild.end());
    return found;
}

// The same by row queries of one cell each: where the cell's run still
// tells what it holds (as a rule, also after moves between cells), by the
// run. The wild lists are taken from `wild` as they are. (A run of negative
// length, from starts out of order, is found as -4.)
Found found_by_cell_runs(const ParticleGrid& grid, const Found& wild) {
    Found found;
    found.cells = cell_by_cell(grid, [&](int l, const ParticleGrid::CellRange& cell,
                                         std::vector<std::int32_t>& in) {
        grid.for_each_in_rows(
            l, cell,
            [&](const std::int32_t* entries, std::int32_t length) {
                if (length < 0) {
                    in.push_back(-4);
                    return;
                }
                in.insert(in.end(), entries, entries + length);
            },
            [&](std::int32_t p) { in.push_back(p); });
    });
    found.wild = wild.wild;
    return found;
}

// The level of a radius: the lowest whose largest radius is at least it.
int level_of(const ParticleGrid& grid, double r) {
    int l = 0;
    while (l < grid.levels() - 1 && !(r <= grid.level_radius(l))) ++l;
    return l;
}

// What each cell should hold: the particles whose position lies in it, in
// the level of their radius, as the grid's own cell arithmetic places a
// point (no gravity: the skewed positions are the positions).
Found expected(const ParticleGrid& grid, const std::vector<double>& x, const std::vector<double>& y,
               const std::vector<double>& r) {
    Found want;
    std::vector<std::size_t> first; // each level's first cell in want.cells
    for (int l = 0; l < grid.levels(); ++l) {
        const ParticleGrid::CellRange all = everywhere(grid, l);
        first.push_back(want.cells.size());
        want.cells.resize(want.cells.size() + static_cast<std::size_t>((all.cx1 - all.cx0 + 1) *
                                                                       (all.cy1 - all.cy0 + 1)));
    }
    for (std::size_t p = 0; p < x.size(); ++p) {
        const auto q = static_cast<std::int32_t>(p);
        if (std::isnan(x[p]) || std::isnan(y[p])) continue; // inert
        if (std::fabs(x[p]) > 1e15 || r[p] == HUGE_VAL) {
            want.wild.push_back(q);
            continue;
        }
        const int l = level_of(grid, r[p]);
        const std::int32_t columns = everywhere(grid, l).cx1 + 1;
        const ParticleGrid::CellRange at = grid.cells_meeting(l, x[p], x[p], y[p], y[p]);
        want.cells[first[static_cast<std::size_t>(l)] +
                   static_cast<std::size_t>(at.cy0 * columns + at.cx0)]
            .push_back(q);
    }
    return want;
}

// Each cell's particles above `above`, as the query for them finds them (in
// the order found), against those above it of what the cell holds, in
// decreasing order, level by level.
void expect_found_above(ParticleGrid& grid, const Found& want, std::int32_t above,
                        std::int32_t& mark) {
    std::size_t cell = 0;
    for (int l = 0; l < grid.levels(); ++l) {
        const ParticleGrid::CellRange all = everywhere(grid, l);
        for (std::int32_t cy = all.cy0; cy <= all.cy1; ++cy) {
            for (std::int32_t cx = all.cx0; cx <= all.cx1; ++cx, ++cell) {
                std::vector<std::int32_t> found;
                grid.for_each_in_unmarked(l, ParticleGrid::CellRange{cx, cx, cy, cy}, nullptr,
                                          ++mark, above,
                                          [&](std::int32_t p) { found.push_back(p); });
                std::vector<std::int32_t> expected;
                for (const std::int32_t p : want.cells[cell]) {
                    if (p > above) expected.push_back(p);
                }
                std::sort(expected.rbegin(), expected.rend());
                ASSERT_EQ(found, expected)
                    << "level " << l << ", cell " << cx << ", " << cy << " above " << above;
            }
        }
    }
}

// Every particle the row-by-row query finds over the whole grid, sorted.
std::vector<std::int32_t> found_by_rows(const ParticleGrid& grid) {
    std::vector<std::int32_t> found;
    for (int l = 0; l < grid.levels(); ++l) {
        grid.for_each_in_rows(
            l, everywhere(grid, l),
            [&](const std::int32_t* entries, std::int32_t length) {
                found.insert(found.end(), entries, entries + length);
            },
            [&](std::int32_t p) { found.push_back(p); });
    }
    std::sort(found.begin(), found.end());
    return found;
}

void every_particle_in_the_cell_of_its_position(bool several_levels) {
    constexpr std::size_t count = 600;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> position(0.0, 60.0), radius(0.5, 3.0);
    std::vector<double> x(count), y(count), r(count);
    for (std::size_t p = 0; p < count; ++p) {
        x[p] = position(rng);
        y[p] = position(rng);
        r[p] = radius(rng);
    }
    if (several_levels) r[7] = 200.0; // a level of its own
    r[8] = HUGE_VAL;    // wild for its radius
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
    ASSERT_EQ(apart.levels() >= 2, several_levels);
    EXPECT_EQ(everything_found(apart, mark), everything_found(in_nodes, mark));
    ++mark;
    EXPECT_EQ(found_by_cells(apart, mark), expected(apart, x, y, r));
    // Moves across cells (runs carried along between cells up to a few rows
    // apart), out of the working range and back, to NaN, and small ones,
    // mostly within a cell or to a neighbour.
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
        for (int l = 0; l < apart.levels(); ++l) {
            apart.for_each_in(l, everywhere(apart, l),
                              [&](std::int32_t p) { in_cells.push_back(p); });
        }
        std::vector<std::int32_t> gridded;
        for (const auto& cell : want.cells) gridded.insert(gridded.end(), cell.begin(), cell.end());
        std::sort(gridded.begin(), gridded.end());
        std::sort(in_cells.begin(), in_cells.end());
        EXPECT_EQ(in_cells, gridded) << "round " << round;
        EXPECT_EQ(found_by_rows(apart), gridded) << "round " << round;
        EXPECT_EQ(found_by_cell_runs(apart, want), want) << "round " << round;
        EXPECT_EQ(found_by_cell_runs(in_nodes, want), want) << "round " << round;
        // Those cells are marked now: a second look finds nothing.
        bool any_found = false;
        for (int l = 0; l < apart.levels(); ++l) {
            apart.for_each_in_unmarked(l, everywhere(apart, l), nullptr, mark, ParticleGrid::kNone,
                                       [&](std::int32_t) { any_found = true; });
        }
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

// (Once with one large radius, which makes a level of its own, and once
// without: a grid of one level finds a moved particle's level its own way.)
TEST(ParticleGrid, BothWaysOfFollowingTheListsFindEveryParticleInTheCellOfItsPosition) {
    for (const bool several_levels : {true, false}) {
        SCOPED_TRACE(several_levels ? "several levels" : "one level");
        every_particle_in_the_cell_of_its_position(several_levels);
    }
}

// Moves of every reach, one at a time: to a neighbouring cell, a few cells
// along the row, a row or a few rows up or down (runs carried along over
// up to many rows of cells), most of the grid's rows away (too far to
// carry: the cells are left to their lists) and anywhere. After each, every
// cell's run or list must tell what the cell holds, with one level and with
// several.
TEST(ParticleGrid, RunsCarriedAlongByMovesTellWhatEachCellHolds) {
    constexpr std::size_t count = 1200;
    for (const bool several_levels : {false, true}) {
        SCOPED_TRACE(several_levels ? "several levels" : "one level");
        auto [x, y, r] = uniform_columns(9, count, 0.0, 60.0, 1.0, 1.5);
        if (several_levels) r[5] = 40.0;
        ParticleGrid grid;
        ASSERT_TRUE(grid.build(x.data(), y.data(), r.data(), count, 0.0, 0.0));
        ASSERT_EQ(grid.levels() >= 2, several_levels);
        // (In cell widths of the smallest radii's level.)
        const double cell = 1.5;
        const double steps[][2] = {{1, 0},  {-1, 0}, {2, 0},  {-3, 0},  {0, 1},   {0, -1}, {1, 1},
                                   {-1, 2}, {0, 4},  {0, -5}, {3, 12}, {0, -15}, {0, 30}, {-2, -32}};
        constexpr int kinds = sizeof steps / sizeof steps[0];
        std::mt19937 rng(3);
        std::uniform_int_distribution<std::size_t> any(0, count - 1);
        std::uniform_real_distribution<double> anywhere(0.0, 60.0);
        for (int k = 0; k < 600; ++k) {
            const std::size_t p = any(rng);
            if (k % (kinds + 1) == kinds) {
                x[p] = anywhere(rng);
                y[p] = anywhere(rng);
            } else {
                const double* step = steps[k % (kinds + 1)];
                x[p] = std::clamp(x[p] + step[0] * cell, 0.0, 60.0);
                y[p] = std::clamp(y[p] + step[1] * cell, 0.0, 60.0);
            }
            grid.update(static_cast<std::int32_t>(p), x[p], y[p]);
            const Found want = expected(grid, x, y, r);
            ASSERT_EQ(found_by_cell_runs(grid, want), want) << "move " << k;
        }
    }
}

// Without gravity the build takes the positions as they are; with a step of
// -0.0 it skews them (v - p * -0.0, which only turns -0.0 into +0.0). Both
// must file every particle alike, radius-wild, far, inert, far-flung
// gridded ones and one in a level of its own included, and bound the same
// coordinates.
TEST(ParticleGrid, FilingWithAndWithoutSkewingAgrees) {
    constexpr std::size_t count = 400;
    auto [x, y, r] = uniform_columns(5, count, -30.0, 30.0, 0.5, 3.0);
    x[3] = -0.0;
    y[3] = -0.0;
    x[5] = -4e14;      // gridded (in an edge cell), far from the others
    r[8] = HUGE_VAL;   // wild for its radius, its coordinates counted as well
    r[9] = 500.0;      // a level of its own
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
        EXPECT_GE(plain.levels(), 2);
        EXPECT_TRUE(plain.is_gridded(5) && plain.is_wild(8) && plain.is_wild(13) &&
                    plain.is_gridded(9) && !plain.is_listed(21) && !plain.is_listed(34));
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
    auto [x, y, r] = uniform_columns(5, count, 0.0, 60.0, 1.0, 3.0);
    ParticleGrid grid;
    ASSERT_TRUE(grid.build(x.data(), y.data(), r.data(), count, 0.0, 0.0));
    ASSERT_EQ(grid.levels(), 1);
    const ParticleGrid::CellRange range{3, 9, 2, 8};
    const ParticleGrid::CellRange seens[] = {
        {5, 6, 4, 5},     {0, 4, 0, 3}, {8, 15, 7, 15}, {2, 10, 1, 9},
        {12, 14, 12, 14}, {3, 9, 2, 8}, {3, 3, 2, 8},   {9, 9, 8, 8},
    };
    std::int32_t mark = 0;
    for (const ParticleGrid::CellRange& seen : seens) {
        std::vector<std::int32_t> found;
        grid.for_each_in_unmarked(0, range, &seen, ++mark, ParticleGrid::kNone,
                                  [&](std::int32_t p) { found.push_back(p); });
        std::vector<std::int32_t> expected;
        for (std::int32_t cy = range.cy0; cy <= range.cy1; ++cy) {
            for (std::int32_t cx = range.cx0; cx <= range.cx1; ++cx) {
                const bool in_seen =
                    cx >= seen.cx0 && cx <= seen.cx1 && cy >= seen.cy0 && cy <= seen.cy1;
                if (in_seen) continue;
                grid.for_each_in(0, ParticleGrid::CellRange{cx, cx, cy, cy},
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

// From 2^16 - 1 particles on, a block of cells can hold more particles than
// its cells' 16-bit offsets count. Here 65,530 particles share one cell and
// the rest are spread out; particles carried into the crowded cell, one at
// a time, keep its run telling while its block's offsets can count them,
// and every cell's run or list must tell what the cell holds after each
// move. (The crowd is put in two neighbouring cells in turn, so that in
// one of them it lies before the last cell of its block, where the cells
// after it count the crowd in their offsets.)
TEST(ParticleGrid, RunsCarriedIntoACrowdedBlockKeepEveryCellsParticles) {
    constexpr std::size_t count = 100000, crowd = 65530;
    for (const double crowd_x : {50.0, 50.25}) {
        SCOPED_TRACE(crowd_x);
        auto [x, y, r] = uniform_columns(4, count, 0.0, 100.0, 0.1, 0.1);
        for (std::size_t p = 0; p < crowd; ++p) {
            x[p] = crowd_x;
            y[p] = 50.0;
        }
        ParticleGrid grid;
        ASSERT_TRUE(grid.build(x.data(), y.data(), r.data(), count, 0.0, 0.0));
        const ParticleGrid::CellRange at = grid.cells_meeting(0, crowd_x, crowd_x, 50.0, 50.0);
        int moved = 0;
        for (std::size_t p = crowd; p < count && moved < 10; ++p) {
            const ParticleGrid::CellRange from = grid.cells_meeting(0, x[p], x[p], y[p], y[p]);
            if (std::fabs(x[p] - crowd_x) > 5.0 || std::fabs(y[p] - 50.0) > 0.5 ||
                (from.cx0 == at.cx0 && from.cy0 == at.cy0)) {
                continue;
            }
            x[p] = crowd_x;
            y[p] = 50.0;
            grid.update(static_cast<std::int32_t>(p), x[p], y[p]);
            const Found want = expected(grid, x, y, r);
            ASSERT_EQ(found_by_cell_runs(grid, want), want) << "move " << moved;
            if (moved++ == 0) {
                bool as_run = false;
                grid.for_each_in_rows(
                    0, at, [&](const std::int32_t*, std::int32_t) { as_run = true; },
                    [](std::int32_t) {});
                EXPECT_TRUE(as_run);
            }
        }
        EXPECT_EQ(moved, 10);
    }
}

// The build makes radius classes only where the radii spread: one level
// for radii of one class, more where they span decades or one particle is
// far larger than the rest, however much larger; and every finite radius lies within its
// level's largest radius, which the pass pads its queries by.
TEST(ParticleGrid, LevelsFollowTheSpreadOfTheRadii) {
    struct Case {
        const char* name;
        double r0, r1;       // log-uniform between them
        double odd_one;      // particle 0's radius instead, unless NaN
        bool several_levels; // expected
    };
    const Case cases[] = {
        {"radius 1 to 3", 1.0, 3.0, NAN, false},
        {"radius 17 to 31", 17.0, 31.0, NAN, false},
        {"two decades", 0.3, 30.0, NAN, true},
        {"one far larger", 1.0, 2.0, 5000.0, true},
        // (So large that the mean radius lies far above every other one.)
        {"one of 10^6", 1.0, 2.0, 1e6, true},
        {"one of 10^200", 1.0, 2.0, 1e200, true},
        {"one of +infinity (wild)", 1.0, 2.0, HUGE_VAL, false},
    };
    for (const Case& c : cases) {
        constexpr std::size_t count = 2000;
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> position(0.0, 400.0), unit(0.0, 1.0);
        std::vector<double> x(count), y(count), r(count);
        for (std::size_t p = 0; p < count; ++p) {
            x[p] = position(rng);
            y[p] = position(rng);
            r[p] = c.r0 * std::pow(c.r1 / c.r0, unit(rng));
        }
        if (!std::isnan(c.odd_one)) r[0] = c.odd_one;
        ParticleGrid grid;
        ASSERT_TRUE(grid.build(x.data(), y.data(), r.data(), count, 0.0, 0.0)) << c.name;
        EXPECT_EQ(grid.levels() > 1, c.several_levels) << c.name;
        for (int l = 1; l < grid.levels(); ++l) {
            EXPECT_LT(grid.level_radius(l - 1), grid.level_radius(l)) << c.name;
        }
        for (std::size_t p = 0; p < count; ++p) {
            if (!std::isfinite(r[p])) continue;
            EXPECT_LE(r[p], grid.level_radius(level_of(grid, r[p]))) << c.name << ", " << p;
        }
    }
}

} // namespace
