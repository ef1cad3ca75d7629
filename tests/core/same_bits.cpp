#include "same_bits.h"

#include <cstdio>

namespace {
std::string describe(double value) {
    char text[128];
    std::snprintf(text, sizeof text, "%.17g (%a, bits %016llx)", value, value,
                  static_cast<unsigned long long>(bits_of(value)));
    return text;
}
} // namespace

::testing::AssertionResult SameBits(const char* actual_expr, const char* expected_expr,
                                    double actual, double expected) {
    if (bits_of(actual) == bits_of(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual_expr << " is " << describe(actual) << "\n"
           << expected_expr << " is " << describe(expected);
}
