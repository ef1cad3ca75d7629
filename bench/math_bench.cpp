// kestrum-math-bench: the correctly rounded sin and cos of the portable-math
// build against the platform's libm, side by side on the same arguments
// (throughput over 4096 arguments per iteration), for ranges from no
// reduction at all to the largest doubles; and the passes' whole-degree
// directions with their unit vectors, as a batch from one centre (the
// explosion pass's throughput) and as a chain in which every push moves the
// point the next direction is measured from (the particle pass's latency).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "math/correctly_rounded_trig.h"
#include "passes/direction_table.h"
#include "passes/whole_degree_direction.h"

namespace {

std::vector<double> arguments(double limit) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(-limit, limit);
    std::vector<double> xs(4096);
    for (double& x : xs) x = u(rng);
    return xs;
}

template <double (*F)(double)>
void run(benchmark::State& state, double limit) {
    const std::vector<double> xs = arguments(limit);
    for (auto _ : state) {
        double sum = 0;
        for (double x : xs) sum += F(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(xs.size()));
}

// Targets scattered around the origin, as bodies around an explosion.
void direction_batch(benchmark::State& state) {
    const std::vector<double> xs = arguments(300.0);
    std::vector<double> ys = xs;
    std::reverse(ys.begin(), ys.end());
    std::vector<std::int32_t> degrees(xs.size());
    for (auto _ : state) {
        kestrum::whole_degree_directions(0.25, -0.5, xs.data(), ys.data(), xs.size(),
                                         degrees.data());
        double sum = 0;
        for (const std::int32_t d : degrees) sum += kestrum::unit_direction(d).cos;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(xs.size()));
}

// One point pushed away from each target in turn: every direction waits
// for the push before it.
void direction_chain(benchmark::State& state) {
    const std::vector<double> xs = arguments(300.0);
    std::vector<double> ys = xs;
    std::reverse(ys.begin(), ys.end());
    double x = 0.25, y = -0.5;
    for (auto _ : state) {
        for (std::size_t k = 0; k < xs.size(); ++k) {
            const kestrum::UnitDirection& v =
                kestrum::unit_direction(kestrum::whole_degree_direction(x, y, xs[k], ys[k]));
            x = x - v.cos;
            y = y - v.sin;
        }
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(xs.size()));
}

double libm_sin(double x) { return std::sin(x); }
double libm_cos(double x) { return std::cos(x); }

void register_all() {
    benchmark::RegisterBenchmark("direction/batch", direction_batch);
    benchmark::RegisterBenchmark("direction/chain", direction_chain);
    struct Range {
        const char* name;
        double limit;
    };
    for (const Range r :
         {Range{"pi/4", 0.785}, Range{"2pi", 6.3}, Range{"1e5", 1e5}, Range{"1e300", 1e300}}) {
        const std::string suffix = std::string("/|x|<") + r.name;
        benchmark::RegisterBenchmark(("sin/libm" + suffix).c_str(), run<libm_sin>, r.limit);
        benchmark::RegisterBenchmark(("sin/correctly_rounded" + suffix).c_str(),
                                     run<kestrum::math::correctly_rounded_sin>, r.limit);
        benchmark::RegisterBenchmark(("cos/libm" + suffix).c_str(), run<libm_cos>, r.limit);
        benchmark::RegisterBenchmark(("cos/correctly_rounded" + suffix).c_str(),
                                     run<kestrum::math::correctly_rounded_cos>, r.limit);
    }
}

} // namespace

int main(int argc, char** argv) {
    register_all();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
