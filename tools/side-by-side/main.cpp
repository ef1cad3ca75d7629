// Times the particle passes of two builds side by side in one process: both
// run on the same scenes, in turn (which goes first alternates), and their
// results must agree bit for bit after every pass. Prints each side's
// fastest and median time per particle and the median of the per-pass
// ratio B / A.
//
//   side-by-side N [g]     N particles, g for gravity on
//   environment: SIDE (side of the square; default keeps 2,000 per
//   400 x 400), R0 R1 (radius range, default 1 to 3), LOG (radii
//   log-uniform in that range), REPS (passes, default 100), REGEN (fresh
//   positions for every pass).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

extern "C" void run_A(double*, double*, const double*, std::size_t, bool);
extern "C" void run_B(double*, double*, const double*, std::size_t, bool);

namespace {

double setting(const char* name, double otherwise) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::atof(v) : otherwise;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: side-by-side N [g]\n");
        return 2;
    }
    const auto n = static_cast<std::size_t>(std::atol(argv[1]));
    const bool gravity = argc > 2 && argv[2][0] == 'g';
    const double side = setting("SIDE", 400.0 * std::sqrt(static_cast<double>(n) / 2000.0));
    const double r0 = setting("R0", 1.0), r1 = setting("R1", 3.0);
    const bool log_radii = std::getenv("LOG") != nullptr;
    const int reps = std::max(1, static_cast<int>(setting("REPS", 100)));
    const bool regen = std::getenv("REGEN") != nullptr;
    if (n == 0) return 2;

    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> at(0.0, side), radius(r0, r1), unit(0.0, 1.0);
    std::vector<double> x(n), y(n), r(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = at(rng);
        y[i] = at(rng);
        r[i] = log_radii ? r0 * std::exp(std::log(r1 / r0) * unit(rng)) : radius(rng);
    }
    std::vector<double> ax, ay, bx, by, ta, tb;
    for (int k = 0; k < reps; ++k) {
        if (regen) {
            for (std::size_t i = 0; i < n; ++i) {
                x[i] = at(rng);
                y[i] = at(rng);
            }
        }
        for (int s = 0; s < 2; ++s) {
            const bool a = (s == 0) == (k % 2 == 0);
            std::vector<double>& wx = a ? ax : bx;
            std::vector<double>& wy = a ? ay : by;
            wx = x;
            wy = y;
            const auto t0 = std::chrono::steady_clock::now();
            (a ? run_A : run_B)(wx.data(), wy.data(), r.data(), n, gravity);
            const std::chrono::duration<double> t = std::chrono::steady_clock::now() - t0;
            (a ? ta : tb).push_back(t.count() * 1e9 / static_cast<double>(n));
        }
        if (std::memcmp(ax.data(), bx.data(), n * sizeof(double)) != 0 ||
            std::memcmp(ay.data(), by.data(), n * sizeof(double)) != 0) {
            std::printf("DIFFER after pass %d\n", k + 1);
            return 1;
        }
    }
    std::vector<double> ratio;
    for (int k = 0; k < reps; ++k) ratio.push_back(tb[k] / ta[k]);
    std::printf(
        "n=%zu %s A min %.1f med %.1f | B min %.1f med %.1f ns per particle | B/A med %.3f\n", n,
        gravity ? "gravity on" : "gravity off", *std::min_element(ta.begin(), ta.end()), median(ta),
        *std::min_element(tb.begin(), tb.end()), median(tb), median(ratio));
    return 0;
}
