// Exact comparison of reals: the same 64 bits, so that -0.0 differs from
// 0.0 and a NaN must keep its payload. Failures print both values in hex.
#ifndef KESTRUM_TESTS_CORE_SAME_BITS_H
#define KESTRUM_TESTS_CORE_SAME_BITS_H

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

inline std::uint64_t bits_of(double value) {
    std::uint64_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

inline double from_bits(std::uint64_t b) {
    double value;
    std::memcpy(&value, &b, sizeof value);
    return value;
}

::testing::AssertionResult SameBits(const char* actual_expr, const char* expected_expr,
                                    double actual, double expected);

#define EXPECT_SAME_BITS(actual, expected) EXPECT_PRED_FORMAT2(SameBits, actual, expected)

#endif
