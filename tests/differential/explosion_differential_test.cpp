// The library's explosion pass against the straightforward one on generated
// scenes: every coordinate of every body must have the same bits after each
// of several passes in a row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "geometry/geometry.h"
#include "support/pass_table.h"
#include "support/scene_random.h"
#include "support/uniform_scenes.h"

namespace {

using kestrum_testing::SceneRandom;

using kestrum_testing::BodyScene;

double force(SceneRandom& random) {
    if (random.chance(0.05)) {
        // clang-format off
        static const double values[] = {
            0.0, -0.0, HUGE_VAL, -HUGE_VAL, 1e300, -1e20, std::numeric_limits<double>::quiet_NaN()};
        return values[random.below(sizeof values / sizeof values[0])];
    }
    const double f = random.uniform(-3.0, 5.0);
    return random.chance(0.3) ? std::trunc(f) : f;
}

// Bodies spread, clustered, coincident, at explosion centres and exactly at
// (or one step inside) explosion radii.
BodyScene make_scene(std::uint64_t seed) {
    SceneRandom random(seed);
    static const double extents[] = {2.0, 40.0, 1000.0, 3e6, 1e13};
    const double extent = extents[random.below(5)];
    const double typical_radius = extent * random.uniform(0.005, 0.6);
    static const double awkward_chances[] = {0.0, 0.0, 0.005, 0.05};
    const double awkward = awkward_chances[random.below(4)];

    BodyScene s;
    const std::size_t explosion_count = random.below(41);
    for (std::size_t i = 0; i < explosion_count; ++i) {
        s.ex.push_back(random.coordinate(extent, awkward));
        s.ey.push_back(random.coordinate(extent, awkward));
        s.radius.push_back(random.radius(typical_radius, awkward));
        s.force.push_back(force(random));
    }
    const std::size_t body_count = random.below(601);
    std::vector<double> cluster_x, cluster_y;
    for (int c = 0; c < 4; ++c) {
        cluster_x.push_back(random.coordinate(extent, 0.0));
        cluster_y.push_back(random.coordinate(extent, 0.0));
    }
    for (std::size_t j = 0; j < body_count; ++j) {
        double x = random.coordinate(extent, awkward);
        double y = random.coordinate(extent, awkward);
        const std::uint64_t layout = random.below(10);
        if (layout == 0 && j > 0) { // coincident with an earlier body
            const std::size_t k = random.below(j);
            x = s.x[k];
            y = s.y[k];
        } else if (layout == 1) { // in a tight cluster
            // clang-format on
            const std::size_t c = random.below(cluster_x.size());
            x = cluster_x[c] + random.uniform(-2.0, 2.0);
            y = cluster_y[c] + random.uniform(-2.0, 2.0);
        } else if (layout == 2 && explosion_count > 0) { // at a centre
            const std::size_t i = random.below(explosion_count);
            x = s.ex[i];
            y = s.ey[i];
        }
        s.x.push_back(x);
        s.y.push_back(y);
    }
    // Radii exactly equal to a body's distance (no push) or one step above
    // it (a push).
    for (std::size_t i = 0; i < explosion_count && body_count > 0; ++i) {
        if (!random.chance(0.3)) continue;
        const std::size_t j = random.below(body_count);
        double d = kestrum::point_distance(s.ex[i], s.ey[i], s.x[j], s.y[j]);
        if (random.chance(0.5)) d = std::nextafter(d, HUGE_VAL);
        s.radius[i] = d;
    }
    return s;
}

void expect_same_passes(std::uint64_t seed, const BodyScene& scene, int passes) {
    const kestrum_testing::Pass& pass = kestrum_testing::pass_named("explosion");
    ASSERT_EQ(
        kestrum_testing::fast_against_reference(pass, kestrum_testing::world_of(scene), passes), "")
        << "seed " << seed;
}

TEST(ExplosionDifferential, GeneratedScenesMatchTheReference) {
    for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
        expect_same_passes(seed, make_scene(seed), 1 + static_cast<int>(seed % 3));
        if (HasFatalFailure()) return;
    }
}

// A large uniform scene: many cells, bodies crossing cells under pushes, and
// many explosions reaching the same bodies over several passes.
TEST(ExplosionDifferential, LargeUniformSceneMatchesTheReference) {
    SceneRandom random(77);
    BodyScene s;
    for (int j = 0; j < 20000; ++j) {
        s.x.push_back(random.uniform(0.0, 500.0));
        s.y.push_back(random.uniform(0.0, 500.0));
    }
    for (int i = 0; i < 40; ++i) {
        s.ex.push_back(random.uniform(0.0, 500.0));
        s.ey.push_back(random.uniform(0.0, 500.0));
        s.radius.push_back(random.uniform(5.0, 60.0));
        s.force.push_back(random.uniform(-3.0, 5.0));
    }
    expect_same_passes(77, s, 4);
}

// Explosions larger than the scene, which the pass takes one at a time over
// all bodies, mixed with small ones and with explosions that hit nothing.
TEST(ExplosionDifferential, ExplosionsCoveringEveryBodyMatchTheReference) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SceneRandom random(seed);
        const double extent = seed % 2 == 0 ? 50.0 : 3000.0;
        BodyScene s;
        for (int j = 0; j < 1500; ++j) {
            s.x.push_back(random.coordinate(extent, 0.01));
            s.y.push_back(random.coordinate(extent, 0.01));
        }
        for (int i = 0; i < 30; ++i) {
            s.ex.push_back(random.coordinate(extent, 0.0));
            s.ey.push_back(random.coordinate(extent, 0.0));
            const double r = random.chance(0.8) ? extent * random.uniform(1.5, 4.0)
                                                : random.radius(extent / 20.0, 0.1);
            s.radius.push_back(random.chance(0.5) ? std::trunc(r) : r);
            s.force.push_back(force(random));
        }
        expect_same_passes(seed, s, 3);
        if (HasFatalFailure()) return;
    }
}

// Explosions that no grid can hold (infinite, huge and tiny radii, huge
// centres) acting together with ordinary ones on the same bodies.
TEST(ExplosionDifferential, UngriddableExplosionsMixWithGriddedOnes) {
    const double inf = HUGE_VAL;
    BodyScene s;
    s.ex = {0.0, 10.0, 1e16, 3.0, 5.0, 0.0, -4.0};
    s.ey = {0.0, 10.0, 0.0, 3.0, 5.0, 0.0, 2.0};
    s.radius = {10.0, inf, 1e17, 1e-120, 5.0, 1e14, 3.0};
    s.force = {1.0, 2.0, -1.0, 1.0, 3.0, 0.5, -2.0};
    SceneRandom random(5);
    for (int j = 0; j < 500; ++j) {
        s.x.push_back(random.coordinate(20.0, 0.02));
        s.y.push_back(random.coordinate(20.0, 0.02));
    }
    s.x.push_back(3.0); // exactly at the tiny explosion's centre
    s.y.push_back(3.0);
    expect_same_passes(5, s, 3);

    // A lone explosion far smaller than the bodies' distances, whose squares
    // underflow to 0 so that the distance is 0 and the body is hit.
    BodyScene tiny;
    tiny.ex = {0.0};
    tiny.ey = {0.0};
    tiny.force = {1.0};
    tiny.radius = {1e-300};
    tiny.x = {1e-170, 1e-160, -1e-200};
    tiny.y = {-1e-165, 0.0, 1e-200};
    expect_same_passes(6, tiny, 2);

    // Bodies mostly outside every gridded explosion's reach, which
    // explosions tested everywhere carry into it, through it and out again,
    // between gridded explosions that then may or may not reach them.
    for (std::uint64_t seed = 7; seed <= 12; ++seed) {
        SceneRandom r(seed);
        BodyScene far;
        for (int i = 0; i < 24; ++i) {
            const bool everywhere = i % 6 == 0;
            far.ex.push_back(everywhere ? r.uniform(-300.0, 300.0) : r.uniform(0.0, 100.0));
            far.ey.push_back(everywhere ? r.uniform(-300.0, 300.0) : r.uniform(0.0, 100.0));
            far.radius.push_back(everywhere ? inf : r.uniform(8.0, 30.0));
            far.force.push_back(everywhere ? r.uniform(-60.0, 60.0) : r.uniform(-3.0, 5.0));
        }
        for (int j = 0; j < 800; ++j) {
            far.x.push_back(r.uniform(-250.0, 350.0));
            far.y.push_back(r.uniform(-250.0, 350.0));
        }
        expect_same_passes(seed, far, 3);
        if (HasFatalFailure()) return;
    }
}

} // namespace
