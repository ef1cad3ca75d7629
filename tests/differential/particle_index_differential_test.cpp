// The library's particle pass against the straightforward one on scenes
// built to strain how the pass finds the visits that matter: gravity that
// carries particles across many cells per pass (or one unit per visit, off
// the axes), gravity chains whose rounding is far from a straight line,
// particles lined up so that gravity's skew stacks them onto one point, far
// outliers beside a dense cluster, radii spanning decades, everything
// overlapping, and thousands of particles under gravity. Every coordinate must have the same bits after
// each pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "support/pass_table.h"
#include "support/scene_random.h"
#include "support/uniform_scenes.h"

namespace {

using kestrum_testing::SceneRandom;

using Particles = kestrum_testing::ParticleScene;

struct IndexCase {
    const char* what;
    kestrum::GravitySettings gravity;
    int passes;
    std::function<Particles(SceneRandom&)> make;
};

constexpr kestrum::GravitySettings kOff{1.0, 0.0, 0.0};

Particles in_square(SceneRandom& random, std::size_t count, double side, double r0, double r1) {
    Particles p;
    for (std::size_t i = 0; i < count; ++i) {
        p.add(random.uniform(0.0, side), random.uniform(0.0, side), random.uniform(r0, r1));
    }
    return p;
}

// Particles whose reach covers the whole square, so that each loop reaches
// most of the grid, with particles no radius test can pass, radii above the
// grid's cap and far positions among them.
Particles crowded_with_strays(SceneRandom& random) {
    Particles p = in_square(random, 300, 6.0, 3.0, 5.0);
    const double nan = std::nan("");
    p.x[7] = nan;
    p.y[40] = HUGE_VAL;
    p.radius[66] = nan;
    p.radius[91] = -HUGE_VAL;
    p.radius[120] = 400.0;
    p.radius[150] = HUGE_VAL;
    p.x[200] = 1e7;
    p.y[260] = -3e15;
    return p;
}

// clang-format off
const IndexCase kCases[] = {
    {"gravity of a unit per visit, off the axes", {0.0, 30.0, 50.0}, 2,
     [](SceneRandom& r) { return in_square(r, 300, 60.0, 1.0, 3.0); }},
    {"gravity of several units per visit, down and left", {0.0, -135.0, 170.0}, 2,
     [](SceneRandom& r) { return in_square(r, 300, 40.0, 0.5, 4.0); }},
    {"gravity carrying particles across many cells", {2.0, 77.0, 3.0}, 3,
     [](SceneRandom& r) { return in_square(r, 400, 200.0, 1.0, 3.0); }},
    {"gravity below an ulp of the coordinates: the chain sticks", {0.0, 90.0, 5e-6}, 2,
     [](SceneRandom& r) {
         Particles p;
         for (int i = 0; i < 300; ++i) p.add(1e9 + r.uniform(0.0, 40.0), 1e9 + r.uniform(0.0, 40.0), r.uniform(1.0, 3.0));
         return p;
     }},
    {"gravity crossing binade ends and zero", {0.0, -100.0, 4.7}, 2,
     [](SceneRandom& r) {
         Particles p;
         for (int i = 0; i < 300; ++i) {
             const double base = i % 3 == 0 ? 1024.0 : (i % 3 == 1 ? 0.0 : -512.0);
             p.add(base + r.uniform(-6.0, 6.0), base + r.uniform(-6.0, 6.0), r.uniform(0.5, 2.5));
         }
         return p;
     }},
    {"particles lined up along gravity: every skewed position the same", {0.0, 45.0, 2.0}, 2,
     [](SceneRandom& r) {
         Particles p;
         const double gx = kestrum::lengthdir_x(2.0 / 50.0, 45.0), gy = kestrum::lengthdir_y(2.0 / 50.0, 45.0);
         for (int i = 0; i < 300; ++i) {
             p.add(5.0 + static_cast<double>(i) * gx, 5.0 + static_cast<double>(i) * gy, r.uniform(0.01, 0.3));
         }
         return p;
     }},
    {"far outliers beside a dense cluster, gravity off", kOff, 2,
     [](SceneRandom& r) {
         Particles p = in_square(r, 300, 20.0, 1.0, 3.0);
         const double far[][2] = {{1e6, 0.0}, {-3e5, 2e5}, {1e12, -1e12}, {-1e14, 5.0}, {7.0, 9e14}};
         for (std::size_t k = 0; k < 5; ++k) {
             const std::size_t at = 40 * k + 3;
             p.x[at] = far[k][0];
             p.y[at] = far[k][1];
         }
         p.add(1e6 + 1.0, 0.5, 2.0);  // a far particle with a neighbour
         return p;
     }},
    {"far outliers beside a dense cluster, gravity on", {0.0, 90.0, 0.5}, 2,
     [](SceneRandom& r) {
         Particles p = in_square(r, 300, 20.0, 1.0, 3.0);
         for (std::size_t k = 0; k < 6; ++k) p.x[50 * k] = (k % 2 ? -1.0 : 1.0) * std::pow(10.0, 4.0 + 2.0 * k);
         return p;
     }},
    {"radii spanning three decades", {0.0, 0.0, 1.0}, 2,
     [](SceneRandom& r) {
         Particles p = in_square(r, 400, 100.0, 0.0, 1.0);
         for (double& radius : p.radius) radius = 0.01 * std::pow(1000.0, r.unit());
         return p;
     }},
    {"radii far larger than the spacing", kOff, 2,
     [](SceneRandom& r) { return in_square(r, 200, 100.0, 20.0, 40.0); }},
    {"everything on one point, gravity on", {0.0, 10.0, 1.0}, 2,
     [](SceneRandom& r) {
         Particles p;
         for (int i = 0; i < 150; ++i) p.add(3.0, -7.5, r.uniform(0.5, 1.5));
         return p;
     }},
    {"everything overlapping, with inert, wild and far particles among them", kOff, 2,
     [](SceneRandom& r) { return crowded_with_strays(r); }},
    {"everything overlapping under gravity, with strays", {0.0, 250.0, 3.0}, 2,
     [](SceneRandom& r) { return crowded_with_strays(r); }},
    {"everything on one point, gravity off", kOff, 2,
     [](SceneRandom& r) {
         Particles p;
         for (int i = 0; i < 150; ++i) p.add(-2.0, 0.25, r.uniform(0.5, 1.5));
         return p;
     }},
    {"thousands of particles under gravity", {0.0, 90.0, 0.5}, 1,
     [](SceneRandom& r) { return in_square(r, 2500, 450.0, 1.0, 3.0); }},
    {"thousands of particles under gravity off the axes", {0.0, 200.0, 7.0}, 1,
     [](SceneRandom& r) { return in_square(r, 1500, 300.0, 0.5, 5.0); }},
};
// clang-format on

TEST(ParticleIndexDifferential, StrainedScenesMatchTheReference) {
    for (const IndexCase& c : kCases) {
        for (std::uint64_t seed = 1; seed <= 2; ++seed) {
            SceneRandom random(seed * 7919);
            Particles scene = c.make(random);
            scene.gravity = c.gravity;
            ASSERT_EQ(
                kestrum_testing::fast_against_reference(kestrum_testing::pass_named("particle"),
                                                        kestrum_testing::world_of(scene), c.passes),
                "")
                << c.what << ", seed " << seed;
        }
    }
}

} // namespace
