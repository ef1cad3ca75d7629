#include "passes/whole_degree_direction.h"

#include <algorithm>

namespace kestrum {

namespace {

using whole_degree_ratio_detail::kUndecided;
using whole_degree_ratio_detail::truncated_target;

// Directions are decided in chunks: first the differences and their ratios
// for the whole chunk (arithmetic without branches, which the compiler
// turns into vector instructions), then the table decisions, then the
// arctangent for the few left undecided.
constexpr std::size_t kChunk = 64;

template <class First>
void decide(const First& first, const double* x2, const double* y2, std::size_t n,
            std::int32_t* out) noexcept {
    double dx[kChunk], dy[kChunk], z[kChunk];
    for (std::size_t start = 0; start < n; start += kChunk) {
        const std::size_t count = std::min(kChunk, n - start);
        const double* tx = x2 + start;
        const double* ty = y2 + start;
        for (std::size_t k = 0; k < count; ++k) {
            dx[k] = truncated_target(tx[k]) - first.x(start + k);
            dy[k] = truncated_target(ty[k]) - first.y(start + k);
            z[k] = ratio_of(dx[k], dy[k]);
        }
        std::int32_t* o = out + start;
        for (std::size_t k = 0; k < count; ++k) o[k] = whole_degrees_of_ratio(dx[k], dy[k], z[k]);
        for (std::size_t k = 0; k < count; ++k) {
            if (o[k] == kUndecided) {
                o[k] = arctangent_direction(first.x(start + k), first.y(start + k), tx[k], ty[k]);
            }
        }
    }
}

struct OnePoint {
    double px, py;
    double x(std::size_t) const noexcept { return px; }
    double y(std::size_t) const noexcept { return py; }
};

struct EachPoint {
    const double* px;
    const double* py;
    double x(std::size_t k) const noexcept { return px[k]; }
    double y(std::size_t k) const noexcept { return py[k]; }
};

} // namespace

void whole_degree_directions(double x1, double y1, const double* x2, const double* y2,
                             std::size_t n, std::int32_t* out) noexcept {
    decide(OnePoint{x1, y1}, x2, y2, n, out);
}

void whole_degree_directions(const double* x1, const double* y1, const double* x2, const double* y2,
                             std::size_t n, std::int32_t* out) noexcept {
    decide(EachPoint{x1, y1}, x2, y2, n, out);
}

} // namespace kestrum
