// whole_degree_direction must give exactly point_direction's whole degree,
// one at a time and in batches, and its ratio bands must hold every place
// where that degree changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/double_bits.h"
#include "geometry/geometry.h"
#include "geometry/whole_degree_ratio.h"
#include "passes/whole_degree_direction.h"

namespace {

using kestrum::point_direction;
using kestrum::whole_degree_direction;

// Pairs of points, checked one by one and as one batch.
struct Pairs {
    std::vector<double> x1, y1, x2, y2;
    void add(double a, double b, double c, double d) {
        x1.push_back(a);
        y1.push_back(b);
        x2.push_back(c);
        y2.push_back(d);
    }
};

void expect_point_direction(const Pairs& p, const std::string& what) {
    std::vector<std::int32_t> batch(p.x1.size());
    kestrum::whole_degree_directions(p.x1.data(), p.y1.data(), p.x2.data(), p.y2.data(),
                                     p.x1.size(), batch.data());
    // And from one point toward many, as the explosion pass asks.
    std::vector<std::int32_t> from_first(p.x1.size());
    kestrum::whole_degree_directions(p.x1[0], p.y1[0], p.x2.data(), p.y2.data(), p.x1.size(),
                                     from_first.data());
    for (std::size_t k = 0; k < p.x1.size(); ++k) {
        if (from_first[k] != point_direction(p.x1[0], p.y1[0], p.x2[k], p.y2[k])) {
            ADD_FAILURE() << what << ": from the first point to (" << p.x2[k] << ", " << p.y2[k]
                          << ")";
            break;
        }
    }
    int failures = 0;
    for (std::size_t k = 0; k < p.x1.size() && failures < 5; ++k) {
        const std::int32_t expected = point_direction(p.x1[k], p.y1[k], p.x2[k], p.y2[k]);
        const std::int32_t one = whole_degree_direction(p.x1[k], p.y1[k], p.x2[k], p.y2[k]);
        if (one == expected && batch[k] == expected) continue;
        ++failures;
        ADD_FAILURE() << what << ": from (" << p.x1[k] << ", " << p.y1[k] << ") to (" << p.x2[k]
                      << ", " << p.y2[k] << ") point_direction " << expected << ", one " << one
                      << ", batch " << batch[k];
    }
}

double uniform(std::mt19937_64& g, double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(g() >> 11) * 0x1p-53);
}

TEST(WholeDegreeDirection, RatioBucketsHoldEveryWholeDegreeEdge) {
    // Every ratio of a bucket lies below the bucket's band (with `below` + 1
    // whole degrees of atan(z)), in it, or above it (one more), and every
    // ratio whose arc tangent is within 5e-7 degrees of point_direction's
    // scale of a whole degree lies in its bucket's band: a wide allowance
    // for the offsets of the octants (up to 2.1e-7 degrees). Checked at the
    // ends of every bucket and around every whole degree's edge.
    namespace r = kestrum::whole_degree_ratio_detail;
    using kestrum::bits_of;
    const double scale = 180.0 / kestrum::kPi;
    auto bucket_of = [](double z) {
        return static_cast<int>(((bits_of(z) >> r::kBucketShift) - r::kFirstBucket) &
                                r::kBucketMask);
    };
    for (int n = 0; n <= 45; ++n) {
        for (const double off : {-5e-7, 0.0, 5e-7}) {
            const double z = std::tan((n + off) / scale);
            if (!(z >= 0x1p-31)) continue;
            const int k = bucket_of(z);
            EXPECT_EQ(r::kTables.below[k] + 1, n) << n;
            EXPECT_GE(bits_of(z), r::kTables.low[k]) << n << " " << off;
            EXPECT_LE(bits_of(z), r::kTables.high[k]) << n << " " << off;
        }
    }
    for (int k = 0; k < r::kBucketCount; ++k) {
        const double first = kestrum::from_bits((r::kFirstBucket + k) << r::kBucketShift);
        const double last =
            std::nextafter(kestrum::from_bits((r::kFirstBucket + k + 1) << r::kBucketShift), 0.0);
        for (const double z : {first, k + 1 < r::kBucketCount ? last : first}) {
            ASSERT_EQ(bucket_of(z), k);
            const double degrees = std::atan(z) * scale;
            const int below = r::kTables.below[k];
            if (bits_of(z) < r::kTables.low[k]) {
                EXPECT_EQ(static_cast<int>(degrees), below) << k;
            } else if (bits_of(z) > r::kTables.high[k]) {
                EXPECT_EQ(static_cast<int>(degrees), below + 1) << k;
            }
        }
    }
    // The diagonal is always left to the arctangent.
    EXPECT_LE(r::kTables.low[bucket_of(1.0)], bits_of(1.0));
    EXPECT_GE(r::kTables.high[bucket_of(1.0)], bits_of(1.0));
}

TEST(WholeDegreeDirection, MatchesPointDirectionOnScatteredPoints) {
    std::mt19937_64 g(12);
    Pairs p;
    for (int k = 0; k < 300000; ++k) {
        const double spread = std::ldexp(1.0, static_cast<int>(g() % 40) - 8);
        p.add(uniform(g, -spread, spread), uniform(g, -spread, spread), uniform(g, -spread, spread),
              uniform(g, -spread, spread));
    }
    expect_point_direction(p, "scattered");
}

TEST(WholeDegreeDirection, MatchesPointDirectionOnWholeAndHalfGrids) {
    // Whole targets around whole and half centres: the axes, the diagonals
    // and every angle a small lattice has.
    Pairs p;
    for (const double centre : {0.0, 0.5, -3.0, 7.25}) {
        for (int dx = -40; dx <= 40; ++dx) {
            for (int dy = -40; dy <= 40; ++dy) p.add(centre, -centre, centre + dx, -centre + dy);
        }
    }
    expect_point_direction(p, "lattice");
}

TEST(WholeDegreeDirection, MatchesPointDirectionOnEveryDegreeBoundary) {
    // Points whose angle lies where point_direction's whole degree changes:
    // at the angle of every degree value k (the real degree scaled by
    // kPi / pi), and a few ulps of the centre to either side of it.
    Pairs p;
    for (int k = -180; k <= 180; ++k) {
        const double angle = k * kestrum::kPi / 180.0;
        for (const double r : {1.0, 3.0, 1000.0, 123456.0, 2e9}) {
            const double tx = std::trunc(r * std::cos(angle));
            const double ty = std::trunc(r * std::sin(angle));
            // The centre that puts the target at exactly that angle from it,
            // along the ray, then nudged.
            const double cx = tx - r * std::cos(angle) * 0.5;
            const double cy = ty - r * std::sin(angle) * 0.5;
            double x = cx;
            for (int step = 0; step < 4; ++step, x = std::nextafter(x, HUGE_VAL))
                p.add(x, cy, tx, ty);
            x = cx;
            for (int step = 0; step < 4; ++step, x = std::nextafter(x, -HUGE_VAL))
                p.add(x, cy, tx, ty);
            double y = cy;
            for (int step = 0; step < 4; ++step, y = std::nextafter(y, HUGE_VAL))
                p.add(cx, y, tx, ty);
        }
    }
    expect_point_direction(p, "degree boundaries");
}

TEST(WholeDegreeDirection, MatchesPointDirectionOnAwkwardValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // clang-format off
    const double values[] = {
        0.0,           -0.0,          0.25,  -0.75,  1.0,   -1.0,   1e-310,       -1e-310,
        1e-160,        3e-151,        1e150, -1e150, 1e300, -1e300, 2147483647.5, 2147483648.0,
        -2147483648.5, -2147483649.0, 4e9,   -4e9,   inf,   -inf,   nan};
    Pairs p;
    for (const double a : values) {
        for (const double b : values) {
            for (const double c : values) {
                for (const double d : {0.0, 1.0, -5.0, 3e9, nan}) p.add(a, b, c, d);
                p.add(a, b, c, c);
            }
        }
    }
    // clang-format on
    expect_point_direction(p, "awkward values");
}

} // namespace
