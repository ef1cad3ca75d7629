// A console reporter that also keeps the median time of every benchmark and,
// at the end, prints one line per scene: the reference's and the library's
// median times, their ratio and whether it meets the scene's target.
#ifndef KESTRUM_BENCH_SUMMARY_REPORTER_H
#define KESTRUM_BENCH_SUMMARY_REPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace kestrum_bench {

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // Benchmarks named "<scene>/reference" and "<scene>/library" in ms;
    // `targets` gives the scenes in order with the ratio each must reach.
    // False when a scene misses its target or was not measured.
    bool print_summary(const std::vector<std::pair<std::string, double>>& targets) const;

private:
    std::map<std::string, double> median_ms_;
};

} // namespace kestrum_bench

#endif
