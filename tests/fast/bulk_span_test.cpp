// bulk_of() may skip the selection only where the percentiles' span is the
// values' whole extent: it must give bulk_by_selection()'s span bit for bit
// on every sample, the evenly spread ones it shortcuts and the lopsided
// ones it must not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "passes/bulk_span.h"

namespace {

std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

void expect_same_span(std::vector<double> sample, const char* what) {
    ASSERT_FALSE(sample.empty());
    const double lowest = *std::min_element(sample.begin(), sample.end());
    const double highest = *std::max_element(sample.begin(), sample.end());
    std::vector<double> copy = sample;
    const kestrum::Span fast = kestrum::bulk_of(sample.data(), sample.size(), lowest, highest);
    const kestrum::Span slow =
        kestrum::bulk_by_selection(copy.data(), copy.size(), lowest, highest);
    EXPECT_EQ(bits(fast.lo), bits(slow.lo)) << what << " n=" << sample.size();
    EXPECT_EQ(bits(fast.hi), bits(slow.hi)) << what << " n=" << sample.size();
}

TEST(BulkSpan, MatchesTheSelectionOnShapedSamples) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Each shape maps an even draw u in [0, 1) and the value's index to a
    // value.
    struct Shape {
        const char* name;
        double (*value)(double u, std::size_t k, std::size_t n);
    };
    const Shape shapes[] = {
        {"even", [](double u, std::size_t, std::size_t) { return 400.0 * u; }},
        {"one far high",
         [](double u, std::size_t k, std::size_t) { return k == 3 ? 1e9 : 400.0 * u; }},
        {"one far low",
         [](double u, std::size_t k, std::size_t) { return k == 0 ? -1e12 : 400.0 * u; }},
        // The far group just reaches the percentile, from either side of it.
        {"far twentieth",
         [](double u, std::size_t k, std::size_t n) { return k < n / 20 ? 5e3 : u; }},
        {"far twentieth and one",
         [](double u, std::size_t k, std::size_t n) { return k <= n / 20 ? 5e3 : u; }},
        {"near the fifths",
         [](double u, std::size_t k, std::size_t n) {
             return k <= n / 20 ? 0.0 : k + 1 >= n - n / 20 ? 1.0 : 0.2 + 0.6 * u;
         }},
        {"two values", [](double u, std::size_t, std::size_t) { return u < 0.5 ? -3.0 : 7.0; }},
        {"all equal", [](double, std::size_t, std::size_t) { return 42.5; }},
        {"zeros of both signs",
         [](double u, std::size_t k, std::size_t) { return k % 2 ? -0.0 : u < 0.3 ? 0.0 : u; }},
        {"squared", [](double u, std::size_t, std::size_t) { return u * u * u * u * 1e3; }},
        {"huge", [](double u, std::size_t, std::size_t) { return 1e15 * (2.0 * u - 1.0); }},
    };
    const std::size_t sizes[] = {1, 2, 3, 19, 20, 21, 40, 41, 100, 255, 256};
    for (const Shape& s : shapes) {
        for (std::size_t n : sizes) {
            for (int round = 0; round < 4; ++round) {
                std::vector<double> sample(n);
                for (std::size_t k = 0; k < n; ++k) sample[k] = s.value(unit(rng), k, n);
                std::shuffle(sample.begin(), sample.end(), rng);
                expect_same_span(sample, s.name);
            }
        }
    }
}

TEST(BulkSpan, MatchesTheSelectionOnRandomMixtures) {
    // Clusters of random place and width with a random share of far
    // values: spans that are the whole extent, and spans cut on one side or
    // both, near the shortcut's limits.
    std::mt19937_64 rng(12);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t n = 1 + rng() % 256;
        const double centre = 1e3 * (unit(rng) - 0.5), width = std::ldexp(unit(rng), rng() % 20);
        const double far_share = unit(rng) * unit(rng) * 0.3;
        const double far = width * (1.0 + 10.0 * unit(rng));
        std::vector<double> sample(n);
        for (double& v : sample) {
            v = centre + width * unit(rng);
            if (unit(rng) < far_share) v += unit(rng) < 0.5 ? -far : far;
        }
        expect_same_span(sample, "mixture");
    }
}

} // namespace
