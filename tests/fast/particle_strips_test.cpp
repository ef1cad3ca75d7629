// The strips of crowded scenes: which scenes they take, and that a box's
// strips hold every particle inside the box, beyond the extent (the clamped
// outer strips) and after moves included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "passes/particle_strips.h"
#include "support/uniform_scenes.h"

namespace {

using kestrum::ParticleStrips;
using kestrum_testing::ParticleScene;
using kestrum_testing::particles_in_square;

const kestrum::GravitySettings kOff{1.0, 0.0, 0.0};
const double kNan = std::numeric_limits<double>::quiet_NaN();

bool builds(ParticleStrips& strips, const ParticleScene& s) {
    return strips.build(s.x.data(), s.y.data(), s.radius.data(), s.x.size());
}

bool in_bits(const std::uint64_t* bits, std::size_t p) {
    return ((bits[p / 64] >> (p % 64)) & 1u) != 0;
}

// Every particle the strips hold whose position lies in [x0, x1] x [y0, y1]
// is in one of the box's columns and one of its rows; and every particle
// held is in exactly one column and one row, the others in none.
void expect_box_holds(const ParticleStrips& strips, const ParticleScene& s, double x0, double x1,
                      double y0, double y1) {
    const ParticleStrips::Box b = strips.box(x0, x1, y0, y1);
    for (std::size_t p = 0; p < s.x.size(); ++p) {
        if (!ParticleStrips::holds(s.x[p], s.y[p], s.radius[p])) continue;
        if (!(s.x[p] >= x0 && s.x[p] <= x1 && s.y[p] >= y0 && s.y[p] <= y1)) continue;
        bool column = false, row = false;
        for (std::int32_t c = b.c0; c <= b.c1; ++c) column = column || in_bits(strips.column_bits(c), p);
        for (std::int32_t r = b.r0; r <= b.r1; ++r) row = row || in_bits(strips.row_bits(r), p);
        ASSERT_TRUE(column && row) << "particle " << p << " at " << s.x[p] << ", " << s.y[p]
                                   << " in the box [" << x0 << ", " << x1 << "] x [" << y0 << ", "
                                   << y1 << "]";
    }
}

void expect_one_strip_each(const ParticleStrips& strips, const ParticleScene& s) {
    const ParticleStrips::Box all = strips.box(-HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL);
    ASSERT_TRUE(strips.covers_all(all));
    for (std::size_t p = 0; p < s.x.size(); ++p) {
        int columns = 0, rows = 0;
        for (std::int32_t c = all.c0; c <= all.c1; ++c) columns += in_bits(strips.column_bits(c), p);
        for (std::int32_t r = all.r0; r <= all.r1; ++r) rows += in_bits(strips.row_bits(r), p);
        const int expected = ParticleStrips::holds(s.x[p], s.y[p], s.radius[p]) ? 1 : 0;
        ASSERT_EQ(expected, columns) << "particle " << p;
        ASSERT_EQ(expected, rows) << "particle " << p;
    }
}

// A crowded scene with inert particles among the others.
ParticleScene crowded_scene() {
    ParticleScene s = particles_in_square(71, 700, 30.0, 1.0, 3.0, kOff);
    s.x[5] = kNan;
    s.y[77] = HUGE_VAL;
    s.radius[300] = kNan;
    s.radius[301] = -HUGE_VAL;
    s.x[650] = -HUGE_VAL;
    s.y[650] = kNan;
    return s;
}

TEST(ParticleStrips, BoxesHoldEveryParticleInsideThemBeyondTheExtentAndAfterMoves) {
    ParticleScene s = crowded_scene();
    ParticleStrips strips;
    ASSERT_TRUE(builds(strips, s));
    expect_one_strip_each(strips, s);
    // Boxes inside, across the edges and beyond the extent (30 x 30 from
    // about the origin), thin ones on strip edges, infinite ones.
    const double boxes[][4] = {
        {10.0, 14.0, 3.0, 9.0},          {-5.0, 2.0, 25.0, 40.0},
        {29.0, 31.0, -1.0, 0.5},         {-HUGE_VAL, 0.1, 0.0, HUGE_VAL},
        {15.0, 15.0, 0.0, 30.0},         {-1e15, 1e15, 29.9, 29.9},
        {35.0, 1e9, -1e9, -2.0},         {0.0, 30.0, 0.0, 30.0},
    };
    for (const auto& b : boxes) {
        expect_box_holds(strips, s, b[0], b[1], b[2], b[3]);
        if (HasFatalFailure()) return;
    }
    // Particles moved within the extent, beyond each edge and far beyond,
    // one taken out and put back elsewhere; boxes around each new place.
    const double moves[][2] = {{-3.0, 12.0}, {33.0, 12.0}, {12.0, -3.0}, {12.0, 34.0},
                               {-1e12, 1e12}, {14.5, 14.5}, {30.25, -0.75}, {7.0, 7.0}};
    std::size_t p = 11;
    for (const auto& m : moves) {
        strips.move(static_cast<std::int32_t>(p), s.x[p], s.y[p], m[0], m[1]);
        s.x[p] = m[0];
        s.y[p] = m[1];
        expect_box_holds(strips, s, m[0] - 0.5, m[0] + 0.5, m[1] - 0.5, m[1] + 0.5);
        expect_box_holds(strips, s, m[0], m[0], m[1], m[1]);
        if (HasFatalFailure()) return;
        p += 83;
    }
    strips.take_out(400, s.x[400], s.y[400]);
    s.x[400] = 45.0;
    s.y[400] = -8.0;
    strips.put_in(400, s.x[400], s.y[400]);
    expect_one_strip_each(strips, s);
    expect_box_holds(strips, s, 40.0, 50.0, -10.0, 0.0);
}

// A query's range of centres: every centre in it (its ends, points between
// them, the query's own centre) has a box of the same half-side that meets
// no strip beyond the query's box; the ends of the outer strips are
// infinite, and an inner box leaves room to move.
TEST(ParticleStrips, RangeKeepsEveryBoxWithinTheStripsOfItsQuery) {
    const ParticleScene s = crowded_scene();
    ParticleStrips strips;
    ASSERT_TRUE(builds(strips, s));
    const ParticleStrips::Box all = strips.box(-HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL);
    auto check = [&](double cx, double cy, double pad, ParticleStrips::Range& g) {
        const ParticleStrips::Box b = strips.box(cx - pad, cx + pad, cy - pad, cy + pad);
        g = strips.range(b, pad, cx, cy);
        SCOPED_TRACE(testing::Message() << "centre " << cx << ", " << cy << ", half-side " << pad);
        EXPECT_TRUE(g.x0 <= cx && cx <= g.x1 && g.y0 <= cy && cy <= g.y1);
        EXPECT_EQ(b.c0 == all.c0, g.x0 == -HUGE_VAL);
        EXPECT_EQ(b.c1 == all.c1, g.x1 == HUGE_VAL);
        EXPECT_EQ(b.r0 == all.r0, g.y0 == -HUGE_VAL);
        EXPECT_EQ(b.r1 == all.r1, g.y1 == HUGE_VAL);
        const double lo_x = std::isfinite(g.x0) ? g.x0 : cx - 1e3;
        const double hi_x = std::isfinite(g.x1) ? g.x1 : cx + 1e3;
        const double lo_y = std::isfinite(g.y0) ? g.y0 : cy - 1e3;
        const double hi_y = std::isfinite(g.y1) ? g.y1 : cy + 1e3;
        for (int u = 0; u <= 8; ++u) {
            for (int v = 0; v <= 8; ++v) {
                const double x = u == 8 ? hi_x : lo_x + (hi_x - lo_x) * u / 8.0;
                const double y = v == 8 ? hi_y : lo_y + (hi_y - lo_y) * v / 8.0;
                const ParticleStrips::Box m = strips.box(x - pad, x + pad, y - pad, y + pad);
                ASSERT_TRUE(m.c0 >= b.c0 && m.c1 <= b.c1 && m.r0 >= b.r0 && m.r1 <= b.r1)
                    << "centre " << x << ", " << y;
            }
        }
    };
    // Centres and half-sides: inside, at the extent's corners and beyond,
    // tiny and huge boxes; then queries from the finite ends found, whose
    // boxes' edges fall on the strips' edges.
    const double queries[][3] = {
        {15.0, 15.0, 4.0}, {0.5, 29.5, 4.0},  {-20.0, 50.0, 4.0}, {15.0, 3.0, 0.25},
        {7.3, 22.1, 1e-9}, {15.0, 15.0, 1e6}, {29.9, 0.1, 2.5},   {-1e12, 1e12, 3.0},
    };
    for (const auto& q : queries) {
        ParticleStrips::Range g{}, unused{};
        check(q[0], q[1], q[2], g);
        if (HasFatalFailure()) return;
        if (std::isfinite(g.x0) && std::isfinite(g.y1)) check(g.x0, g.y1, q[2], unused);
        if (std::isfinite(g.x1) && std::isfinite(g.y0)) check(g.x1, g.y0, q[2], unused);
        if (HasFatalFailure()) return;
    }
    // A box well inside the strips may move (the strips are about 6 wide
    // here; a box of half-side 1 around a strip's middle meets it alone).
    const ParticleStrips::Box b = strips.box(14.0, 16.0, 14.0, 16.0);
    const ParticleStrips::Range g = strips.range(b, 1.0, 15.0, 15.0);
    EXPECT_LT(g.x0, 15.0);
    EXPECT_GT(g.x1, 15.0);
}

// The strips take crowded scenes of one radius class with inert particles
// among them, and leave to the grid those where a particle is not inert
// but not held either (a radius of +infinity reaches every particle) or
// lies beyond the working range, and radii of several classes.
TEST(ParticleStrips, TakeCrowdedScenesOfOneClassOnly) {
    struct Case {
        const char* what;
        void (*change)(ParticleScene&);
        bool taken;
    };
    const Case cases[] = {
        {"as generated, with inert particles", [](ParticleScene&) {}, true},
        {"a radius of +infinity", [](ParticleScene& s) { s.radius[123] = HUGE_VAL; }, false},
        {"a radius of +infinity at an infinite position",
         [](ParticleScene& s) {
             s.radius[123] = HUGE_VAL;
             s.x[123] = HUGE_VAL;
         },
         true},
        {"a coordinate beyond the working range", [](ParticleScene& s) { s.y[9] = -2e15; }, false},
        {"a radius of another class", [](ParticleScene& s) { s.radius[40] = 30.0; }, false},
        {"a radius of zero", [](ParticleScene& s) { s.radius[40] = 0.0; }, false},
    };
    for (const Case& c : cases) {
        ParticleScene s = crowded_scene();
        c.change(s);
        ParticleStrips strips;
        EXPECT_EQ(c.taken, builds(strips, s)) << c.what;
    }
}

} // namespace
