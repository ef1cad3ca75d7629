// Bit-for-bit comparison of coordinate columns: the sign of zero counts, so
// -0.0 and 0.0 differ. Two NaNs count as the same value whatever their bits:
// when both operands of an addition are NaNs the result is one of them, and
// which one depends on the order the compiler gives the operands (the
// reference itself gives different NaN bits at different optimisation
// levels).
#ifndef KESTRUM_TESTS_DIFFERENTIAL_COLUMN_COMPARE_H
#define KESTRUM_TESTS_DIFFERENTIAL_COLUMN_COMPARE_H

#include <cstddef>
#include <string>
#include <vector>

namespace kestrum_testing {

bool same_bits(double a, double b);

// same_bits, or both NaN.
bool same_value(double a, double b);

// Empty when the columns hold the same values (same_value); otherwise a description of the
// first row that differs, naming the column as `name`.
std::string column_difference(const char* name, const std::vector<double>& expected,
                              const std::vector<double>& actual);

} // namespace kestrum_testing

#endif
