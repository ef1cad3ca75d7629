// advance() must give exactly what the additions one by one give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "passes/gravity_chain.h"
#include "support/bits.h"

namespace {

using kestrum_testing::bits_of;

// Reference for the exact result: each pass rounds once, so the loop can't be replaced by x +
// steps * g. From 2^53 with g = 1.0, every sum is a tie that rounds back to 2^53, so 50 steps
// leave x unchanged, while the product form would give 2^53 + 50. With zero steps x comes back
// untouched.
double one_by_one(double x, double g, std::int32_t steps) {
    for (std::int32_t k = 0; k < steps; ++k) x = x + g;
    return x;
}

struct ChainCase {
    const char* what;
    double x, g;
    std::int32_t steps;
};

// As a step, infinity takes a finite start to infinity and holds it there; added to negative
// infinity it gives NaN on the first addition, which every later one keeps.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// clang-format off
const ChainCase kCases[] = {
    {"gravity of 0.01 over a whole pass", 100.25, 0.01, 2000},
    {"crosses binades upward from zero", 0.0, 0.01, 5000},
    {"crosses zero downward", 5.0, -0.01, 3000},
    {"negative coordinates", -123.456, 0.001, 4000},
    {"-0.0 plus +0.0 becomes +0.0", -0.0, 0.0, 3},
    {"step below half an ulp never moves", 1e16, 0.4, 1000},
    {"exact tie at half an ulp", 9007199254740992.0, 1.0, 50},
    {"tie that alternates with parity", 4503599627370496.0, 0.5, 64},
    {"subnormal start", 4.9e-324, 1e-320, 100},
    {"lands exactly on a power of two", 1.5, 0.125, 40},
    {"step larger than the coordinate", 0.001, 3.0, 10},
    {"overflow to infinity", 1.7e308, 1e307, 5},
    {"infinite step", 2.0, kInf, 7},
    {"infinity minus infinity", -kInf, kInf, 3},
    {"NaN step", 2.0, kNaN, 4},
    {"NaN coordinate", kNaN, 1.0, 4},
    {"no steps", 3.0, 1.0, 0},
    {"a step below half an ulp toward zero from a power of two", -2.0, 1.6e-16, 10},
    // Whole chains inside one binade, at the edges of what is taken at once.
    {"last step lands on the binade's top multiple", 0x1.ffffffffff000p0, 0x1p-52, 4095},
    {"one step more leaves the binade", 0x1.ffffffffff000p0, 0x1p-52, 4096},
    {"last step lands one ulp above the binade's bottom", -0x1.0000000001000p0, 0x1p-52, 4095},
    {"one step more reaches the binade's bottom", -0x1.0000000001000p0, 0x1p-52, 4096},
    {"steps of nearly 2^31 ulps over a long chain", 0x1.0p1, 0x1.fffffep-22, 2097151},
    {"steps whose sum passes 2^52 ulps", 0x1.0p0, 0x1.0p-21, 2097153},
    {"a step of an odd 2^51 + 1 ulps", 0x1.0p0, 0x1.0000000000002p-1, 1},
    {"a step of an odd 2^51 + 1 ulps toward zero", -0x1.cp0, 0x1.0000000000002p-1, 1},
};
// clang-format on

TEST(GravityChain, MatchesOneByOneAdditions) {
    for (const ChainCase& c : kCases) {
        // Compared as bits because == would accept -0.0 for +0.0 and would reject two equal NaN
        // results.
        EXPECT_EQ(bits_of(kestrum::advance(c.x, c.g, c.steps)),
                  bits_of(one_by_one(c.x, c.g, c.steps)))
            << c.what;
    }
}

TEST(GravityChain, MatchesOneByOneOnRandomChains) {
    std::mt19937_64 rng(20261222);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int t = 0; t < 20000; ++t) {
        // The exponents of x and g are drawn independently from -18 to 17, so steps range from far
        // too small to move x to far larger than it.
        double x = unit(rng) * std::pow(10.0, static_cast<int>(rng() % 36) - 18);
        double g = unit(rng) * std::pow(10.0, static_cast<int>(rng() % 36) - 18);
        if (rng() % 8 == 0) { // dyadic steps, the ones that can tie
            // Half-integers from 0.5 to 6.5 scaled by 2^-20 to 2^19, such as 3.5 * 2^0, have few
            // significant bits, so a sum can fall exactly midway between two doubles.
            g = std::ldexp(static_cast<double>(rng() % 7) + 0.5, static_cast<int>(rng() % 40) - 20);
        }
        // From zero the first sum is g itself, and the chain then climbs through many binades.
        if (rng() % 10 == 0) x = 0.0;
        const auto steps = static_cast<std::int32_t>(rng() % 2500);
        ASSERT_EQ(bits_of(kestrum::advance(x, g, steps)), bits_of(one_by_one(x, g, steps)))
            << "x=" << x << " g=" << g << " steps=" << steps;
    }
}

} // namespace
