#include "summary_reporter.h"

#include <cstdio>
#include <thread>

namespace kestrum_bench {

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
        const double to_ms = benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                             benchmark::GetTimeUnitMultiplier(run.time_unit);
        median_ms_[run.run_name.function_name] = run.GetAdjustedRealTime() * to_ms;
    }
    ConsoleReporter::ReportRuns(runs);
}

bool SummaryReporter::print_summary(
    const std::vector<std::pair<std::string, double>>& targets) const {
    std::printf("\nKestrum passes, median time per pass (single-threaded; %u cores)\n",
                std::thread::hardware_concurrency());
    std::printf("%-34s %14s %12s %10s %8s %5s\n", "scene", "reference ms", "library ms",
                "ratio", "target", "met");
    bool all_met = true;
    for (const auto& [scene, target] : targets) {
        const auto reference = median_ms_.find(scene + "/reference");
        const auto library = median_ms_.find(scene + "/library");
        if (reference == median_ms_.end() || library == median_ms_.end()) {
            std::printf("%-34s %14s %12s %10s %7.0fx %5s\n", scene.c_str(), "-", "-", "-",
                        target, "-");
            all_met = false;
            continue;
        }
        const double ratio = reference->second / library->second;
        const bool met = ratio >= target;
        all_met = all_met && met;
        std::printf("%-34s %14.3f %12.4f %9.1fx %7.0fx %5s\n", scene.c_str(), reference->second,
                    library->second, ratio, target, met ? "yes" : "NO");
    }
    return all_met;
}

} // namespace kestrum_bench
