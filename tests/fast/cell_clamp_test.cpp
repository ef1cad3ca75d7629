// clamp_cell and clamp_cell_without_branch saturate a scaled coordinate
// into [0, last] before converting it: NaN, negative values and negative
// zero go to 0, values and infinities beyond the last index to it, and
// everything between truncates.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "passes/cell_clamp.h"

namespace {

TEST(CellClamp, SaturatesIntoTheIndicesBeforeConverting) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double f, last;
        std::int32_t index;
    };
    const Case cases[] = {
        {nan, 7.0, 0},
        {-nan, 7.0, 0},
        {-inf, 7.0, 0},
        {-3.5, 7.0, 0},
        {-0.0, 7.0, 0},
        {0.0, 7.0, 0},
        {0x1p-1074, 7.0, 0},
        {2.9, 7.0, 2},
        {6.999, 7.0, 6},
        {7.0, 7.0, 7},
        {7.5, 7.0, 7},
        {1e300, 7.0, 7},
        {inf, 7.0, 7},
        {5.0, 0.0, 0},
        {inf, 0.0, 0},
        {nan, 0.0, 0},
        {2147483646.5, 2147483646.0, 2147483646},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kestrum::clamp_cell(c.f, c.last), c.index) << c.f << " within " << c.last;
        EXPECT_EQ(kestrum::clamp_cell_without_branch(c.f, c.last), c.index)
            << c.f << " within " << c.last << ", without a branch";
    }
}

} // namespace
