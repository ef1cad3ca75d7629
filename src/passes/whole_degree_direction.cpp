#include "passes/whole_degree_direction.h"

#include <algorithm>
#include <cstring>

namespace kestrum {

namespace {

using whole_degree_ratio_detail::kUndecided;
using whole_degree_ratio_detail::truncated_target;

// Directions are decided in chunks: first the differences and their ratios
// for the whole chunk, two at a time where the compiler has vector types,
// then the table decisions, then the arctangent for the few left undecided.
constexpr std::size_t kChunk = 64;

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

#if defined(__GNUC__)
// Two lanes of the very operations of truncated_target and ratio_of: IEEE
// comparisons, selects, conversions, subtractions and one division, each
// exact per lane, so the lanes hold the scalar functions' bits. (GCC and
// Clang lower the types to whatever the target has, down to scalar code.)
typedef double Pair __attribute__((vector_size(16)));
typedef std::int64_t PairMask __attribute__((vector_size(16)));
typedef std::int32_t PairInt __attribute__((vector_size(8)));

Pair select(PairMask m, Pair a, Pair b) noexcept {
    return reinterpret_cast<Pair>((reinterpret_cast<PairMask>(a) & m) |
                                  (reinterpret_cast<PairMask>(b) & ~m));
}

Pair load(const double* p) noexcept {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void store(double* p, Pair v) noexcept { std::memcpy(p, &v, sizeof v); }

Pair truncated_targets(Pair v) noexcept {
    const Pair high = {2147483647.0, 2147483647.0};
    const Pair low = {-2147483648.0, -2147483648.0};
    Pair c = select(v < high, v, high);
    c = select(c > low, c, low);
    const Pair t = __builtin_convertvector(__builtin_convertvector(c, PairInt), Pair);
    return reinterpret_cast<Pair>(reinterpret_cast<PairMask>(t) & (v == v));
}

Pair ratios(Pair dx, Pair dy) noexcept {
    const PairMask magnitude = {INT64_MAX, INT64_MAX};
    const Pair mx = reinterpret_cast<Pair>(reinterpret_cast<PairMask>(dx) & magnitude);
    const Pair my = reinterpret_cast<Pair>(reinterpret_cast<PairMask>(dy) & magnitude);
    return select(my < mx, my, mx) / select(mx < my, my, mx);
}

Pair firsts(const OnePoint& p, bool along_x, std::size_t) noexcept {
    const double v = along_x ? p.px : p.py;
    return Pair{v, v};
}

Pair firsts(const EachPoint& p, bool along_x, std::size_t k) noexcept {
    return load((along_x ? p.px : p.py) + k);
}
#endif

template <class First>
void decide(const First& first, const double* x2, const double* y2, std::size_t n,
            std::int32_t* out) noexcept {
    double dx[kChunk], dy[kChunk], z[kChunk];
    for (std::size_t start = 0; start < n; start += kChunk) {
        const std::size_t count = std::min(kChunk, n - start);
        const double* tx = x2 + start;
        const double* ty = y2 + start;
        std::size_t k = 0;
#if defined(__GNUC__)
        for (; k + 2 <= count; k += 2) {
            const Pair ddx = truncated_targets(load(tx + k)) - firsts(first, true, start + k);
            const Pair ddy = truncated_targets(load(ty + k)) - firsts(first, false, start + k);
            store(dx + k, ddx);
            store(dy + k, ddy);
            store(z + k, ratios(ddx, ddy));
        }
#endif
        for (; k < count; ++k) {
            dx[k] = truncated_target(tx[k]) - first.x(start + k);
            dy[k] = truncated_target(ty[k]) - first.y(start + k);
            z[k] = ratio_of(dx[k], dy[k]);
        }
        std::int32_t* o = out + start;
        for (k = 0; k < count; ++k) o[k] = whole_degrees_of_ratio(dx[k], dy[k], z[k]);
        for (k = 0; k < count; ++k) {
            if (o[k] == kUndecided) {
                o[k] = undecided_direction(first.x(start + k), first.y(start + k), tx[k], ty[k]);
            }
        }
    }
}

} // namespace

std::int32_t undecided_direction(double x1, double y1, double x2, double y2) noexcept {
    const std::int32_t d =
        whole_degrees_on_axis(truncated_target(x2) - x1, truncated_target(y2) - y1);
    return d != kUndecided ? d : arctangent_direction(x1, y1, x2, y2);
}

void whole_degree_directions(double x1, double y1, const double* x2, const double* y2,
                             std::size_t n, std::int32_t* out) noexcept {
    decide(OnePoint{x1, y1}, x2, y2, n, out);
}

void whole_degree_directions(const double* x1, const double* y1, const double* x2, const double* y2,
                             std::size_t n, std::int32_t* out) noexcept {
    decide(EachPoint{x1, y1}, x2, y2, n, out);
}

} // namespace kestrum
