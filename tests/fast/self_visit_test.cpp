// self_visit_keeps() may only claim that the self visit changes nothing when
// every direction the visit can take leaves both coordinates as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "geometry/geometry.h"
#include "passes/direction_table.h"
#include "passes/self_visit.h"

namespace {

using kestrum::unit_direction;

// What the self visit does to one coordinate for unit component c.
double self_pushed(double v, double c) { return (v - c) + c; }

// The directions the self visit at (x, y) can take: every direction of the
// quadrant that the fractional parts select, with a degree to spare.
bool every_direction_keeps(double x, double y) {
    const double dx = std::trunc(x) - x, dy = std::trunc(y) - y;
    const double lo_deg = std::atan2(dy, dx) * 180.0 / kestrum::kPi;
    for (int d = -180; d <= 180; ++d) {
        // Only directions within 91 degrees of the true one are reachable.
        if (std::fabs(d - lo_deg) > 91.0 && std::fabs(d - lo_deg) < 269.0) continue;
        const kestrum::UnitDirection& v = unit_direction(d);
        if (self_pushed(x, v.cos) != x || self_pushed(y, v.sin) != y) return false;
    }
    return true;
}

TEST(SelfVisit, KeepsOnlyWhatEveryReachableDirectionKeeps) {
    std::mt19937_64 bits(7);
    std::uniform_real_distribution<double> any(-3000.0, 3000.0);
    int kept = 0;
    const int samples = 20000;
    for (int k = 0; k < samples; ++k) {
        double x = any(bits), y = any(bits);
        if (k % 5 == 1) x = std::round(x);       // whole coordinates
        if (k % 7 == 2) y = std::round(y) + 0.5; // half coordinates
        if (k % 11 == 3) x = std::ldexp(1.0, static_cast<int>(bits() % 12)) + (any(bits) / 3000.0);
        if (!kestrum::self_visit_keeps(x, y)) continue;
        ++kept;
        // The direction actually taken, and every other reachable one.
        const kestrum::UnitDirection& v = unit_direction(kestrum::point_direction(x, y, x, y));
        ASSERT_EQ(self_pushed(x, v.cos), x) << x << " " << y;
        ASSERT_EQ(self_pushed(y, v.sin), y) << x << " " << y;
        ASSERT_TRUE(every_direction_keeps(x, y)) << x << " " << y;
    }
    // Ordinary coordinates are the common case the shortcut is for.
    EXPECT_GT(kept, samples / 2);
}

TEST(SelfVisit, RefusesPositionsWhereAPushCanStick) {
    // Near the ends of a binade, within 2 of zero, -0.0, at or beyond 2^31
    // and non-finite values the rounding argument does not hold.
    // clang-format off
    const double cases[][2] = {
        {1.5, 100.25},        {100.25, -1.25},      {255.5, 100.25},       {256.5, 100.25},
        {100.25, 128.0},      {-0.0, 100.25},       {2147483648.5, 3.5},   {100.25, 1e300},
        {HUGE_VAL, 100.25},   {100.25, std::nan("")},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_FALSE(kestrum::self_visit_keeps(c[0], c[1])) << c[0] << " " << c[1];
        EXPECT_FALSE(kestrum::self_visit_keeps_closely(c[0], c[1])) << c[0] << " " << c[1];
    }
}

TEST(SelfVisit, RefusesTheUlpsAtWhichADirectionTies) {
    // A direction whose cosine is an odd multiple of half the ulp of x makes
    // (x - c) + c a tie, which can move x. Build such positions: x in the
    // binade of that ulp, y chosen so that the self visit takes the
    // direction, and x stepped through neighbouring doubles until the push
    // really moves it. The shortcut must refuse every one of them.
    int moved = 0;
    for (int d = -179; d <= -91; ++d) {
        const double c = unit_direction(d).cos;
        int e;
        const double m = std::frexp(std::fabs(c), &e);
        std::uint64_t significand = static_cast<std::uint64_t>(std::ldexp(m, 53));
        int low = e - 53;
        while ((significand & 1u) == 0) {
            significand >>= 1;
            ++low;
        }
        const int binade = low + 1 + 52; // the binade [2^binade, 2^(binade+1)) has ulp 2^(low+1)
        if (binade < 2 || binade > 30) continue;
        const double ulp = std::ldexp(1.0, low + 1);
        const double x0 = std::ldexp(1.0, binade) + 1.5;
        // The direction from (x, y) to its truncation is d for some
        // fractional y: dx = -0.5, dy = -fy.
        double y = -1.0;
        for (int k = 1; k < 100000 && y < 0.0; ++k) {
            const double candidate = 1000.0 + k / 100000.0;
            if (kestrum::point_direction(x0, candidate, x0, candidate) == d) y = candidate;
        }
        if (y < 0.0) continue;
        for (int k = 0; k < 64; ++k) {
            const double x = x0 + k * ulp;
            if (kestrum::point_direction(x, y, x, y) != d || self_pushed(x, c) == x) continue;
            EXPECT_FALSE(kestrum::self_visit_keeps(x, y)) << x << " " << y << " direction " << d;
            EXPECT_FALSE(kestrum::self_visit_keeps_closely(x, y))
                << x << " " << y << " direction " << d;
            ++moved;
        }
    }
    // The scan must have met real ties for this test to mean anything.
    EXPECT_GT(moved, 0);
}

// The closer look keeps whatever self_visit_keeps keeps, and of the rest
// only positions where the direction actually taken keeps both coordinates:
// random positions of every kind the first test makes, and of a sparse
// scene's square, where real ties are common.
TEST(SelfVisit, KeepsCloselyOnlyWhereTheDirectionTakenKeeps) {
    std::mt19937_64 bits(11);
    std::uniform_real_distribution<double> any(-3000.0, 3000.0), square(0.0, 400.0);
    int refused = 0, kept_closely = 0, moved = 0;
    for (int k = 0; k < 200000; ++k) {
        double x = k % 2 == 0 ? any(bits) : square(bits);
        double y = k % 2 == 0 ? any(bits) : square(bits);
        if (k % 10 == 1) x = std::round(x);       // whole coordinates
        if (k % 14 == 2) y = std::round(y) + 0.5; // half coordinates
        if (k % 22 == 3) x = std::ldexp(1.0, static_cast<int>(bits() % 12)) + (any(bits) / 3000.0);
        const bool keeps = kestrum::self_visit_keeps(x, y);
        const bool closely = kestrum::self_visit_keeps_closely(x, y);
        if (keeps) {
            ASSERT_TRUE(closely) << x << " " << y;
            continue;
        }
        const kestrum::UnitDirection& v = unit_direction(kestrum::point_direction(x, y, x, y));
        const bool moves = self_pushed(x, v.cos) != x || self_pushed(y, v.sin) != y;
        moved += static_cast<int>(moves);
        ++refused;
        if (!closely) continue;
        ++kept_closely;
        ASSERT_FALSE(moves) << x << " " << y;
    }
    // Real moves were met, and the closer look keeps most of what the
    // quadrant's masks refuse (what it is for).
    EXPECT_GT(moved, 1000);
    EXPECT_GT(kept_closely, refused / 2);
}

} // namespace
