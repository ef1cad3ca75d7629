// Bit-for-bit comparison of coordinate columns: NaN payloads and the sign of
// zero count, so -0.0 and 0.0 differ and two NaNs are equal only when their
// bits are.
#ifndef KESTRUM_TESTS_DIFFERENTIAL_COLUMN_COMPARE_H
#define KESTRUM_TESTS_DIFFERENTIAL_COLUMN_COMPARE_H

#include <cstddef>
#include <string>
#include <vector>

namespace kestrum_testing {

bool same_bits(double a, double b);

// Empty when the columns hold the same bits; otherwise a description of the
// first row that differs, naming the column as `name`.
std::string column_difference(const char* name, const std::vector<double>& expected,
                              const std::vector<double>& actual);

} // namespace kestrum_testing

#endif
