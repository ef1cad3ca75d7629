// The grid's cells for many points at once (the vectorised loops, eight and
// four points at a time) are the cells of the one-point formula, for grids
// narrow enough for the packed column-and-row arithmetic and for grids too
// wide for it, for points on and beyond the domain's edges and for values
// that are not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "passes/explosion_grid.h"

namespace {

struct Explosions {
    std::vector<double> x, y, force, radius;
    kestrum::ExplosionColumns columns() const {
        return {x.data(), y.data(), force.data(), radius.data(), x.size(), 0};
    }
};

// Explosions of radius `r` at (x, y) pairs.
Explosions explosions_at(const std::vector<std::pair<double, double>>& at, double r) {
    Explosions e;
    for (const auto& p : at) {
        e.x.push_back(p.first);
        e.y.push_back(p.second);
        e.force.push_back(1.0);
        e.radius.push_back(r);
    }
    return e;
}

void expect_cells_match(const kestrum::ExplosionGrid& grid, double x0, double x1, double y0,
                        double y1) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = HUGE_VAL;
    const double specials[] = {nan, -inf, inf, -0.0, 0.0, x0, x1, y0, y1, -1e300, 1e300};
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> ux(x0 - 0.1 * (x1 - x0), x1 + 0.1 * (x1 - x0));
    std::uniform_real_distribution<double> uy(y0 - 0.1 * (y1 - y0), y1 + 0.1 * (y1 - y0));
    std::vector<double> xs, ys;
    for (double a : specials) {
        for (double b : specials) {
            xs.push_back(a);
            ys.push_back(b);
        }
        xs.push_back(a);
        ys.push_back(uy(rng));
        xs.push_back(ux(rng));
        ys.push_back(a);
    }
    while (xs.size() < 4003) { // not a whole number of four-point steps
        xs.push_back(ux(rng));
        ys.push_back(uy(rng));
    }
    std::vector<std::uint32_t> cells(xs.size());
    grid.clamped_cells_of(xs.data(), ys.data(), xs.size(), cells.data());
    bool saw_listed = false;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        ASSERT_LT(cells[k], grid.cell_count() - 1) << xs[k] << ", " << ys[k];
        if (std::isfinite(xs[k]) && std::isfinite(ys[k]) && xs[k] >= x0 && xs[k] <= x1 &&
            ys[k] >= y0 && ys[k] <= y1) {
            // Inside the domain the clamped cell is the point's cell.
            ASSERT_EQ(cells[k], grid.cell_of(xs[k], ys[k])) << xs[k] << ", " << ys[k];
        }
        saw_listed = saw_listed || grid.listed(cells[k]) != 0;
    }
    EXPECT_TRUE(saw_listed);
    // Each point alone, as the scalar tail computes it, and four at a time,
    // which are too few for eight-point steps where the processor has them
    // (so the four-point steps take them).
    for (std::size_t k = 0; k < xs.size(); ++k) {
        std::uint32_t one = 0;
        grid.clamped_cells_of(&xs[k], &ys[k], 1, &one);
        ASSERT_EQ(cells[k], one) << xs[k] << ", " << ys[k];
    }
    for (std::size_t k = 0; k + 4 <= xs.size(); k += 4) {
        std::uint32_t four[4] = {};
        grid.clamped_cells_of(&xs[k], &ys[k], 4, four);
        for (std::size_t t = 0; t < 4; ++t)
            ASSERT_EQ(cells[k + t], four[t]) << xs[k + t] << ", " << ys[k + t];
    }
}

TEST(ExplosionGrid, CellsOfManyPointsAreTheCellsOfEachPoint) {
    struct Case {
        const char* name;
        Explosions e;
        std::size_t bodies;
        bool wide; // more than 2^15 columns
    };
    std::vector<std::pair<double, double>> square, line;
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(0.0, 2000.0);
    for (int k = 0; k < 50; ++k) square.emplace_back(u(rng), u(rng));
    // Small explosions along a line 2^17 long: far more than 2^15 columns.
    for (int k = 0; k <= 64; ++k) line.emplace_back(k * 2048.0, -7.0);
    const Case cases[] = {
        {"square", explosions_at(square, 60.0), 100000, false},
        {"wide line", explosions_at(line, 1.0), 100000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kestrum::ExplosionGrid grid;
        ASSERT_TRUE(grid.build(c.e.columns(), c.bodies));
        EXPECT_EQ(grid.cell_count() > 2 * 32768, c.wide);
        double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
        for (std::size_t i = 0; i < c.e.x.size(); ++i) {
            x0 = std::fmin(x0, c.e.x[i] - c.e.radius[i]);
            x1 = std::fmax(x1, c.e.x[i] + c.e.radius[i]);
            y0 = std::fmin(y0, c.e.y[i] - c.e.radius[i]);
            y1 = std::fmax(y1, c.e.y[i] + c.e.radius[i]);
        }
        expect_cells_match(grid, x0, x1, y0, y1);
    }
}

} // namespace
