// kestrum-bench: times the library's passes and the straightforward
// reference passes side by side on the same scenes, single-threaded, and
// prints the ratio of their median times per scene against its target.
//
// Every iteration starts from the scene as generated: the columns are copied
// in with the timer paused, so a pass never measures a scene that earlier
// iterations have moved.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "passes/pass_scratch.h"
#include "summary_reporter.h"
#include "support/pass_table.h"
#include "support/uniform_scenes.h"
#include "support/world_snapshot.h"

namespace {

using namespace kestrum_bench;
using namespace kestrum_testing;

// A scene with its working columns and the two passes to compare on them.
// A scene with no target is timed for the record (worst cases: the library
// must not be slower than the reference); a scene whose reference would take
// minutes is timed for the library alone.
struct Measured {
    std::string name;
    double target;            // ratio to reach; 1 for worst cases
    int reference_iterations; // per repetition (the reference is slow); 0: not timed
    std::size_t rows;         // objects the pass moves, for time per object
    std::function<void()> copy_in;
    std::function<void()> reference;
    std::function<void()> library;
};

// Scenes as copies of the world, the copy a pass works on, and the pass from
// the test support's pass table with its own scratch. Copying a scene in is
// a change of the tables (a new revision), so the first pass after it
// reuses nothing an earlier one kept; `passes` passes run per iteration, the
// later ones on tables nothing changed in between. With several scenes the
// iterations take them in turn.
struct SceneBench {
    std::vector<WorldSnapshot> scenes;
    std::size_t next = 0;
    WorldSnapshot work;
    const Pass* pass;
    int passes = 1;
    std::uint64_t revision = 0;
    kestrum::PassScratch scratch;
};

// The kinds of scene, and the pass each is measured with.
struct ParticleBench {
    using Scene = ParticleScene;
    static constexpr const char* pass = "particle";
};
struct BodyBench {
    using Scene = BodyScene;
    static constexpr const char* pass = "explosion";
};

template <typename Bench>
Measured measured(std::string name, double target, int reference_iterations,
                  const std::vector<typename Bench::Scene>& scenes, int passes = 1) {
    static std::vector<std::unique_ptr<SceneBench>> benches; // alive for the whole run
    benches.push_back(std::make_unique<SceneBench>());
    SceneBench* b = benches.back().get();
    for (const typename Bench::Scene& scene : scenes) b->scenes.push_back(world_of(scene));
    b->pass = &pass_named(Bench::pass);
    b->passes = passes;
    const std::size_t rows = b->scenes.front().tables[b->pass->moves].rows();
    return Measured{std::move(name),
                    target,
                    reference_iterations,
                    rows,
                    [b] {
                        b->work = b->scenes[b->next];
                        b->next = (b->next + 1) % b->scenes.size();
                        b->work.revision = ++b->revision;
                    },
                    [b] {
                        for (int k = 0; k < b->passes; ++k) b->pass->run_reference(b->work);
                    },
                    [b] {
                        for (int k = 0; k < b->passes; ++k) b->pass->run_fast(b->work, b->scratch);
                    }};
}

template <typename Bench>
Measured measured(std::string name, double target, int reference_iterations,
                  const typename Bench::Scene& scene, int passes = 1) {
    return measured<Bench>(std::move(name), target, reference_iterations,
                           std::vector<typename Bench::Scene>{scene}, passes);
}

void time_pass(benchmark::State& state, const Measured& m, const std::function<void()>& pass) {
    for (auto _ : state) {
        state.PauseTiming();
        m.copy_in();
        state.ResumeTiming();
        pass();
        benchmark::ClobberMemory();
    }
    state.counters["rows"] = static_cast<double>(m.rows);
}

std::vector<Measured> scenes() {
    const kestrum::GravitySettings off{1.0, 0.0, 0.0};
    const kestrum::GravitySettings on{0.0, 90.0, 0.5};
    // Strength 50 moves a particle one unit per visit, here off the axes.
    const kestrum::GravitySettings strong{0.0, 30.0, 50.0};
    std::vector<Measured> s;
    // The targets.
    s.push_back(measured<ParticleBench>("particles_2000_in_400_gravity_off", 1000.0, 2,
                                        particles_in_square(1, 2000, 400.0, 1.0, 3.0, off)));
    s.push_back(measured<ParticleBench>("particles_2000_in_400_gravity_on", 500.0, 2,
                                        particles_in_square(2, 2000, 400.0, 1.0, 3.0, on)));
    s.push_back(measured<ParticleBench>("particles_2000_in_60_dense", 100.0, 2,
                                        particles_in_square(3, 2000, 60.0, 1.0, 3.0, off)));
    s.push_back(measured<ParticleBench>("particles_10000_in_1000", 3000.0, 1,
                                        particles_in_square(4, 10000, 1000.0, 1.0, 3.0, off)));
    s.push_back(measured<ParticleBench>("particles_10000_in_1000_gravity_on", 2000.0, 1,
                                        particles_in_square(6, 10000, 1000.0, 1.0, 3.0, on)));
    s.push_back(
        measured<BodyBench>("bodies_100000_explosions_50", 200.0, 2,
                            bodies_and_explosions(5, 100000, 50, 2000.0, 20.0, 100.0, -3.0, 5.0)));
    // The same, ten passes in a row on tables the host leaves alone.
    s.push_back(measured<BodyBench>(
        "bodies_100000_explosions_50_10_passes", 200.0, 1,
        bodies_and_explosions(5, 100000, 50, 2000.0, 20.0, 100.0, -3.0, 5.0), 10));

    // Worst cases: none may be slower than the reference.
    s.push_back(measured<ParticleBench>("worst_overlapping_2000_in_10", 1.0, 1,
                                        particles_in_square(7, 2000, 10.0, 8.0, 10.0, off)));
    s.push_back(measured<ParticleBench>("worst_overlapping_2000_in_10_gravity_on", 1.0, 1,
                                        particles_in_square(8, 2000, 10.0, 8.0, 10.0, on)));
    s.push_back(measured<ParticleBench>("worst_one_point_2000", 1.0, 1,
                                        particles_in_square(9, 2000, 0.0, 1.0, 3.0, off)));
    s.push_back(measured<ParticleBench>("worst_one_point_2000_gravity_on", 1.0, 1,
                                        particles_in_square(9, 2000, 0.0, 1.0, 3.0, on)));
    s.push_back(measured<ParticleBench>("worst_radii_above_spacing", 1.0, 1,
                                        particles_in_square(10, 2000, 400.0, 20.0, 40.0, off)));
    s.push_back(
        measured<ParticleBench>("worst_radii_two_decades", 1.0, 1,
                                particles_with_spread_radii(11, 2000, 400.0, 0.3, 30.0, off)));
    s.push_back(measured<ParticleBench>("worst_gravity_unit_per_visit", 1.0, 1,
                                        particles_in_square(12, 2000, 400.0, 1.0, 3.0, strong)));
    for (const bool gravity : {false, true}) {
        ParticleScene far = particles_in_square(13, 2000, 100.0, 1.0, 3.0, gravity ? on : off);
        add_far_particles(far, 14, 4, 1e4, 1e5, 2.0);
        s.push_back(measured<ParticleBench>(
            gravity ? "worst_far_beside_cluster_gravity_on" : "worst_far_beside_cluster", 1.0, 1,
            std::move(far)));
    }
    s.push_back(measured<BodyBench>(
        "worst_explosions_cover_every_body", 1.0, 1,
        bodies_and_explosions(15, 100000, 50, 2000.0, 3000.0, 4000.0, -3.0, 5.0)));

    // Scaling at the sparse scene's density (2,000 in 400 x 400); the
    // reference is quadratic and is not timed at 100,000. Each size cycles
    // through eight scenes from different seeds: a pass replayed on the very
    // same small scene over and over lets the processor's branch predictor
    // learn its whole run of branches, which no host's frames repeat, and
    // which would flatter the small sizes only.
    for (const bool gravity : {false, true}) {
        for (const std::size_t n : {std::size_t{1000}, std::size_t{10000}, std::size_t{100000}}) {
            const double side = 400.0 * std::sqrt(static_cast<double>(n) / 2000.0);
            std::vector<ParticleScene> variants;
            for (std::uint64_t k = 0; k < 8; ++k) {
                variants.push_back(particles_in_square(20 + n + gravity + 1000003 * k, n, side, 1.0,
                                                       3.0, gravity ? on : off));
            }
            s.push_back(measured<ParticleBench>(
                std::string("scaling_gravity_") + (gravity ? "on_" : "off_") + std::to_string(n),
                0.0, n > 10000 ? 0 : (n > 1000 ? 1 : 4), variants));
        }
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    static const std::vector<Measured> measured = scenes();
    std::vector<kestrum_bench::Scene> summary;
    for (const Measured& m : measured) {
        summary.push_back(kestrum_bench::Scene{m.name, m.target, m.rows});
        if (m.reference_iterations > 0) {
            benchmark::RegisterBenchmark(
                (m.name + "/reference").c_str(),
                [&m](benchmark::State& st) { time_pass(st, m, m.reference); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(m.reference_iterations)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
        }
        benchmark::RegisterBenchmark((m.name + "/library").c_str(),
                                     [&m](benchmark::State& st) { time_pass(st, m, m.library); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.2)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
    }
    kestrum_bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool met = reporter.print_summary(
        summary, {{"scaling_gravity_off_1000", "scaling_gravity_off_100000", 1.5},
                  {"scaling_gravity_on_1000", "scaling_gravity_on_100000", 2.0}});
    benchmark::Shutdown();
    return met ? 0 : 1;
}
