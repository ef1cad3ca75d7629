#include "column_compare.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kestrum_testing {

bool same_bits(double a, double b) {
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

bool same_value(double a, double b) { return same_bits(a, b) || (a != a && b != b); }

std::string column_difference(const char* name, const std::vector<double>& expected,
                              const std::vector<double>& actual) {
    char text[160];
    if (expected.size() != actual.size()) {
        std::snprintf(text, sizeof text, "%s: %zu rows expected, %zu found", name,
                      expected.size(), actual.size());
        return text;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (!same_value(expected[i], actual[i])) {
            std::snprintf(text, sizeof text, "%s[%zu]: expected %.17g, found %.17g", name, i,
                          expected[i], actual[i]);
            return text;
        }
    }
    return std::string();
}

} // namespace kestrum_testing
