// The library's particle pass against the straightforward one on generated
// scenes: every coordinate of every particle must have the same bits after
// each of several passes in a row, with gravity off, on and with awkward
// settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "entry/pass_scratch_instance.h"
#include "geometry/geometry.h"
#include "passes/particle_grid.h"
#include "passes/particle_strips.h"
#include "passes/self_visit.h"
#include "support/pass_table.h"
#include "support/scene_random.h"
#include "support/uniform_scenes.h"

namespace {

using kestrum_testing::SceneRandom;

using kestrum_testing::ParticleScene;

kestrum::GravitySettings gravity(SceneRandom& random) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    static const double switches[] = {1.0, 1.0, 0.0, 2.0, -1.0, 0.0};
    static const double directions[] = {0.0, 90.0, 45.0, -90.0, 180.0, 1e20, HUGE_VAL};
    static const double strengths[] = {0.5, 50.0, 0.0, -3.0, 1e300, HUGE_VAL, 1e-300};
    kestrum::GravitySettings g{switches[random.below(6)], directions[random.below(7)],
                               strengths[random.below(7)]};
    if (random.chance(0.3)) g.direction = random.uniform(-360.0, 360.0);
    if (random.chance(0.3)) g.strength = random.uniform(-5.0, 5.0);
    if (random.chance(0.03)) g.switch_value = nan;
    if (random.chance(0.03)) g.direction = nan;
    if (random.chance(0.03)) g.strength = nan;
    return g;
}

ParticleScene make_particles(SceneRandom& random, std::size_t count) {
    static const double extents[] = {1.5, 5.0, 60.0, 400.0, 1e7};
    const double extent = extents[random.below(5)];
    const double typical_radius = random.uniform(0.2, 4.0);
    static const double awkward_chances[] = {0.0, 0.0, 0.01, 0.08};
    const double awkward = awkward_chances[random.below(4)];
    ParticleScene p;
    for (std::size_t i = 0; i < count; ++i) {
        double x = random.coordinate(extent, awkward);
        double y = random.coordinate(extent, awkward);
        if (i > 0 && random.chance(0.1)) { // coincident with an earlier one
            const std::size_t k = random.below(i);
            x = p.x[k];
            y = p.y[k];
        } else if (random.chance(0.15)) { // a dense cluster near the origin
            x = random.uniform(-3.0, 3.0);
            y = random.uniform(-3.0, 3.0);
        }
        p.x.push_back(x);
        p.y.push_back(y);
        p.radius.push_back(random.radius(typical_radius, awkward));
    }
    return p;
}

void expect_same_passes(std::uint64_t seed, ParticleScene scene, const kestrum::GravitySettings& g,
                        int passes) {
    using namespace kestrum_testing;
    scene.gravity = g;
    ASSERT_EQ(fast_against_reference(pass_named("particle"), world_of(scene), passes), "")
        << "seed " << seed << ", gravity " << g.switch_value << " " << g.direction << " "
        << g.strength;
}

TEST(ParticleDifferential, SmallGeneratedScenesMatchTheReference) {
    for (std::uint64_t seed = 1; seed <= 2500; ++seed) {
        SceneRandom random(seed);
        const kestrum::GravitySettings g = gravity(random);
        ParticleScene p = make_particles(random, random.below(41));
        expect_same_passes(seed, p, g, 1 + static_cast<int>(seed % 3));
        if (HasFatalFailure()) return;
    }
}

void expect_larger_generated_scenes_match() {
    for (std::uint64_t seed = 10001; seed <= 10060; ++seed) {
        SceneRandom random(seed);
        const kestrum::GravitySettings g = gravity(random);
        ParticleScene p = make_particles(random, 150 + random.below(250));
        expect_same_passes(seed, p, g, 2);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(ParticleDifferential, LargerGeneratedScenesMatchTheReference) {
    expect_larger_generated_scenes_match();
}

// Large grids keep the lists' links in the nodes alone, and a particle filed
// again reads its radius there; the largest also have their loops ask ahead
// for the nodes of later loops' queries (from positions of any kind, NaN
// and infinite ones among them): the same scenes with the pass's grid made
// to work that way from the first particle on, without and with asking
// ahead.
TEST(ParticleDifferential, LargerGeneratedScenesMatchTheReferenceInTheWaysOfLargeGrids) {
    struct LargeGrid {
        LargeGrid(std::size_t asks_ahead_from) {
            kestrum::pass_scratch.particle.grid = kestrum::ParticleGrid(0, asks_ahead_from);
        }
        ~LargeGrid() { kestrum::pass_scratch.particle.grid = kestrum::ParticleGrid(); }
    };
    for (const std::size_t asks_ahead_from : {kestrum::ParticleGrid::kAsksAheadFrom, std::size_t{0}}) {
        SCOPED_TRACE(asks_ahead_from == 0 ? "asking ahead" : "links in the nodes");
        const LargeGrid large(asks_ahead_from);
        expect_larger_generated_scenes_match();
        if (HasFatalFailure()) return;
    }
}

// Runs of crowded and scattered particles along the indices: the pass
// chooses per run of loops how to start a loop's query, from how many
// recent loops were pushed, so these scenes make it change its choice both
// ways, in the middle of a pass and with particles from the other kind of
// run in reach.
TEST(ParticleDifferential, ScenesWhoseCrowdingChangesAlongTheIndicesMatchTheReference) {
    using kestrum_testing::particles_in_square;
    const kestrum::GravitySettings off{1.0, 0.0, 0.0};
    const kestrum::GravitySettings on{0.0, 90.0, 0.5};
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SceneRandom random(seed);
        ParticleScene scene;
        for (int run = 0; run < 8; ++run) {
            const bool crowded = (run + static_cast<int>(seed)) % 2 == 0;
            const std::size_t count = 40 + random.below(60);
            const ParticleScene part =
                particles_in_square(seed * 100 + static_cast<std::uint64_t>(run), count,
                                    crowded ? 8.0 : 300.0, 1.0, 3.0, off);
            for (std::size_t k = 0; k < count; ++k) scene.add(part.x[k], part.y[k], part.radius[k]);
        }
        expect_same_passes(seed, scene, seed % 3 == 0 ? on : off, 2);
        if (HasFatalFailure()) return;
    }
}

// A particle whose own visit would leave it where it starts its loop, but
// which an earlier particle pushes first, onto a position where its own
// visit does move it: the pass may skip that visit only while nothing has
// moved the particle. Pairs found by following the reference's arithmetic
// (the earlier one's loop, then the later one's visits), set apart in a
// sparse scene, so that the push leaves the later one's reach within the
// cells it first looked at for some pairs and takes it beyond for others.
TEST(ParticleDifferential, OwnVisitsAfterAPushMatchTheReference) {
    using kestrum::lengthdir_x;
    using kestrum::lengthdir_y;
    // The reference's visit (i, j) of two particles.
    auto visit = [](double* x, double* y, const double* r, int i, int j) {
        const double d = kestrum::point_distance(x[i], y[i], x[j], y[j]);
        const double dir = kestrum::point_direction(x[i], y[i], x[j], y[j]);
        if (r[i] + r[j] > d) {
            const double vx = lengthdir_x(1.0, dir), vy = lengthdir_y(1.0, dir);
            x[i] = x[i] - vx;
            y[i] = y[i] - vy;
            x[j] = x[j] + vx;
            y[j] = y[j] + vy;
        }
    };
    SceneRandom random(91);
    ParticleScene scene;
    const double r[2] = {2.0, 2.0};
    const int wanted = 16;
    int pairs = 0;
    for (int tries = 0; tries < 2000000 && pairs < wanted; ++tries) {
        double x[2] = {random.uniform(5.0, 395.0), 0.0};
        double y[2] = {random.uniform(5.0, 395.0), 0.0};
        x[1] = x[0] + random.uniform(-3.0, 3.0);
        y[1] = y[0] + random.uniform(-3.0, 3.0);
        const double x0 = x[0], y0 = y[0], x1 = x[1], y1 = y[1];
        visit(x, y, r, 0, 0);
        visit(x, y, r, 0, 1);
        if (!kestrum::self_visit_keeps(x[1], y[1])) continue;
        const double pushed_x = x[1], pushed_y = y[1];
        visit(x, y, r, 1, 0);
        if (x[1] == pushed_x && y[1] == pushed_y) continue; // no push
        const double at_x = x[1], at_y = y[1];
        visit(x, y, r, 1, 1);
        if (x[1] == at_x && y[1] == at_y) continue; // its own visit keeps it
        // (Out of reach of the pairs already taken.)
        bool apart = true;
        for (std::size_t k = 0; k < scene.x.size(); ++k) {
            apart = apart && std::fabs(scene.x[k] - x0) + std::fabs(scene.y[k] - y0) > 30.0;
        }
        if (!apart) continue;
        scene.add(x0, y0, r[0]);
        scene.add(x1, y1, r[1]);
        ++pairs;
    }
    ASSERT_EQ(pairs, wanted);
    // Sparse particles around them make cells a few units wide (as in the
    // sparse scenes the skip is for), so that a push often takes a reach
    // beyond the cells first looked at; they are kept out of the pairs'
    // reach, and come first in index order.
    ParticleScene with_others;
    while (with_others.x.size() < 1500) {
        const double x = random.uniform(0.0, 400.0), y = random.uniform(0.0, 400.0);
        bool apart = true;
        for (std::size_t k = 0; k < scene.x.size(); ++k) {
            apart = apart && std::fabs(scene.x[k] - x) + std::fabs(scene.y[k] - y) > 12.0;
        }
        if (apart) with_others.add(x, y, 1.0);
    }
    for (std::size_t k = 0; k < scene.x.size(); ++k) {
        with_others.add(scene.x[k], scene.y[k], scene.radius[k]);
    }
    expect_same_passes(91, with_others, kestrum::GravitySettings{1.0, 0.0, 0.0}, 1);
}

// Radii of several classes in one scene: the grid files each class in cells
// of its own size and a query looks at each with its own reach, so pairs
// across classes, classes of one particle, radii right at the powers of two
// where classes split, and wild and inert particles among them must all
// come out as the reference has them.
TEST(ParticleDifferential, ScenesOfMixedRadiusClassesMatchTheReference) {
    struct Class {
        double r0, r1; // log-uniform between them (r0 == r1: all alike)
        std::size_t count;
    };
    struct Case {
        const char* name;
        double side;
        std::vector<Class> classes;
        bool awkward; // far, inert, infinite and negative radii mixed in
    };
    const double below2 = std::nextafter(2.0, 0.0), below8 = std::nextafter(8.0, 0.0);
    const Case cases[] = {
        {"two decades", 120.0, {{0.3, 30.0, 300}}, false},
        {"three classes", 150.0, {{0.5, 0.5, 200}, {4.0, 4.0, 60}, {32.0, 32.0, 10}}, false},
        {"one large particle", 80.0, {{1.0, 1.0, 250}, {50.0, 50.0, 1}}, false},
        {"at the powers of two",
         40.0,
         {{below2, below2, 60},
          {2.0, 2.0, 60},
          {below8, below8, 30},
          {8.0, 8.0, 30},
          {0.25, 0.25, 60}},
         false},
        {"with wild and inert ones", 100.0, {{0.2, 40.0, 250}}, true},
        {"crowded", 12.0, {{0.1, 10.0, 200}}, true},
    };
    const kestrum::GravitySettings settings[] = {{1.0, 0.0, 0.0}, {0.0, 30.0, 0.5}};
    std::uint64_t seed = 0;
    for (const Case& c : cases) {
        for (const kestrum::GravitySettings& g : settings) {
            SceneRandom random(++seed);
            ParticleScene scene;
            for (const Class& k : c.classes) {
                for (std::size_t n = 0; n < k.count; ++n) {
                    const double r = k.r0 * std::pow(k.r1 / k.r0, random.unit());
                    scene.add(random.uniform(0.0, c.side), random.uniform(0.0, c.side), r);
                }
            }
            if (c.awkward) {
                const double nan = std::numeric_limits<double>::quiet_NaN();
                scene.add(1e17, 5.0, 3.0);        // far away
                scene.add(nan, 5.0, 3.0);         // inert
                scene.add(10.0, 10.0, HUGE_VAL);  // wild for its radius
                scene.add(12.0, 10.0, -HUGE_VAL); // inert
                scene.add(14.0, 10.0, 0.0);       // pushed, pushes nothing
                scene.add(16.0, 10.0, -2.0);      // a negative radius
                scene.add(18.0, 10.0, 1e200);     // reaches everything
            }
            SCOPED_TRACE(c.name);
            expect_same_passes(seed, scene, g, 2);
            if (HasFatalFailure()) return;
        }
    }
}

// Particles in a band thinner than a cell make a grid of a single row of
// cells. In the level of the small radii, the query box of a negative
// radius (which reaches only into the large radii's level) is then inside
// out across several columns of that row.
TEST(ParticleDifferential, InsideOutQueriesOfNegativeRadiiMatchTheReference) {
    const kestrum::GravitySettings settings[] = {{1.0, 0.0, 0.0}, {0.0, 0.0, 0.5}};
    std::uint64_t seed = 40;
    for (const kestrum::GravitySettings& g : settings) {
        SceneRandom random(++seed);
        ParticleScene scene;
        for (int n = 0; n < 360; ++n) {
            const double r = n % 6 == 0 ? -2.0 : n % 120 == 1 ? 6.0 : 0.3;
            scene.add(random.uniform(0.0, 200.0), random.uniform(5.0, 5.3), r);
        }
        expect_same_passes(seed, scene, g, 2);
        if (HasFatalFailure()) return;
    }
}

// Particles beyond the grid's working range near the edge of a huge
// radius's reach, beside a crowd that pushes most loops: the prefilter
// decides their visits from squares of coordinates far larger than the
// crowd's, and must let through every one the exact test may pass (half a
// unit is the spacing of reals there).
TEST(ParticleDifferential, FarParticlesAtTheEdgeOfAHugeReachMatchTheReference) {
    using kestrum_testing::particles_in_square;
    const kestrum::GravitySettings off{1.0, 0.0, 0.0};
    const kestrum::GravitySettings on{0.0, 90.0, 0.5};
    struct Edge {
        double far_x, far_y, huge_radius;
    };
    // (Radii within a unit or two of the distance to the far particle, on
    // either side, along the axes and off them.)
    const Edge edges[] = {
        {3e15, 0.0, 3e15 - 1.5},
        {3e15, 0.0, 3e15 - 1.0},
        {3e15, 0.0, 3e15 - 0.5},
        {-4e15, 0.0, 4e15 - 2.0},
        {2e15, 2e15, 2.8284271247461903e15},
        {0.0, -1e17, 1e17},
    };
    std::uint64_t seed = 1;
    for (const Edge& e : edges) {
        for (const bool gravity : {false, true}) {
            ParticleScene scene = particles_in_square(seed, 300, 10.0, 1.0, 3.0, off);
            // The huge radius and the far particles early and late in the
            // order, so that both visit each other before and after the
            // crowd has moved.
            scene.x[3] = 0.5;
            scene.y[3] = 0.5;
            scene.radius[3] = e.huge_radius;
            scene.add(e.far_x, e.far_y, 1.0);
            scene.x[0] = e.far_x;
            scene.y[0] = e.far_y;
            scene.radius[0] = 1.0;
            scene.add(0.5, 0.5, e.huge_radius);
            expect_same_passes(seed, scene, gravity ? on : off, 2);
            if (HasFatalFailure()) return;
            ++seed;
        }
    }
}

} // namespace

// Crowded scenes without gravity, which the pass runs over strips of the
// plane (the test checks that the strips take each one): pushes carry
// particles across strips and beyond the extent into the clamped outer
// strips, loops drift beyond their boxes, and inert particles sit among
// the others. Also more than one word of indices per strip, a scene on
// one line (a single row), coincident particles and radii above the
// spacing (a wider drift allowance), and pairs at the edge of their radius
// sum, which the strips' prefilter must leave to the exact test.
TEST(ParticleDifferential, CrowdedScenesWithoutGravityOnStripsMatchTheReference) {
    using kestrum_testing::particles_in_square;
    const kestrum::GravitySettings off{1.0, 0.0, 0.0};
    struct Case {
        const char* name;
        std::size_t count;
        double side, r0, r1;
        void (*change)(ParticleScene&);
    };
    const Case cases[] = {
        {"crowded, with inert ones", 600, 33.0, 1.0, 3.0,
         [](ParticleScene& s) {
             const double nan = std::numeric_limits<double>::quiet_NaN();
             s.x[0] = nan;
             s.y[64] = HUGE_VAL;
             s.radius[65] = nan;
             s.radius[200] = -HUGE_VAL;
             s.x[599] = -HUGE_VAL;
         }},
        {"many words", 2500, 67.0, 1.0, 3.0, [](ParticleScene&) {}},
        {"on one line", 400, 40.0, 1.0, 3.0,
         [](ParticleScene& s) {
             for (double& y : s.y) y = 7.25;
         }},
        {"coincident", 600, 30.0, 1.0, 2.0,
         [](ParticleScene& s) {
             for (std::size_t k = 1; k < 60; ++k) {
                 s.x[k * 9] = s.x[3];
                 s.y[k * 9] = s.y[3];
             }
         }},
        {"radii above the spacing", 800, 160.0, 8.0, 16.0, [](ParticleScene&) {}},
        {"pairs at the edge of their reach", 600, 30.0, 1.0, 3.0,
         [](ParticleScene& s) {
             // Particle 2k + 1 beside 2k, at the radius sum, an ulp within
             // or beyond it, or a relative 1e-10 within, along x, along y
             // or both.
             for (std::size_t k = 0; k < 150; ++k) {
                 const std::size_t a = 2 * k, b = a + 1;
                 const double reach = s.radius[a] + s.radius[b];
                 const double d = k % 4 == 0   ? reach
                                  : k % 4 == 1 ? std::nextafter(reach, 0.0)
                                  : k % 4 == 2 ? std::nextafter(reach, HUGE_VAL)
                                               : reach * (1.0 - 1e-10);
                 s.x[b] = (k / 4) % 3 == 1 ? s.x[a] : s.x[a] + ((k / 4) % 3 == 0 ? d : 0.8 * d);
                 s.y[b] = (k / 4) % 3 == 0 ? s.y[a] : s.y[a] + ((k / 4) % 3 == 1 ? d : 0.6 * d);
             }
         }},
    };
    std::uint64_t seed = 500;
    for (const Case& c : cases) {
        ParticleScene scene = particles_in_square(++seed, c.count, c.side, c.r0, c.r1, off);
        c.change(scene);
        SCOPED_TRACE(c.name);
        kestrum::ParticleStrips strips;
        ASSERT_TRUE(strips.build(scene.x.data(), scene.y.data(), scene.radius.data(), c.count));
        expect_same_passes(seed, scene, off, c.count > 1000 ? 2 : 3);
        if (HasFatalFailure()) return;
    }
}
