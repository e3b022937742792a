// What a Google Benchmark program of ours prints after its table: each
// figure the game is judged by, beside its target and, where it has one, the
// floor measured in the same run. Run with --benchmark_repetitions=N on a
// busy machine: every figure is then the fastest and the median of N.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// Prints the table as --benchmark_format asks, and keeps each benchmark's
// times.
class KeepingReporter : public benchmark::BenchmarkReporter {
public:
    KeepingReporter() : shown_(benchmark::CreateDefaultDisplayReporter()) {}
    bool ReportContext(const Context& context) override {
        shown_->SetOutputStream(&GetOutputStream());
        shown_->SetErrorStream(&GetErrorStream());
        return shown_->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                seconds_[r.benchmark_name()].push_back(r.GetAdjustedRealTime() /
                                                       benchmark::GetTimeUnitMultiplier(r.time_unit));
        shown_->ReportRuns(runs);
    }
    void Finalize() override { shown_->Finalize(); }
    // Seconds a run of the benchmark took: the fastest, and the median of
    // its repetitions. NaN when it did not run (filtered out, or failed).
    double fastest(const std::string& name) const {
        const std::vector<double>* s = find(name);
        return s ? *std::min_element(s->begin(), s->end()) : NAN;
    }
    double median(const std::string& name) const {
        const std::vector<double>* s = find(name);
        if (s == nullptr) return NAN;
        std::vector<double> sorted = *s;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }

private:
    const std::vector<double>* find(const std::string& name) const {
        auto it = seconds_.find(name);
        return it == seconds_.end() || it->second.empty() ? nullptr : &it->second;
    }
    std::unique_ptr<benchmark::BenchmarkReporter> shown_;
    std::map<std::string, std::vector<double>> seconds_;
};

// Runs the benchmarks asked for, then has `figures` print against the
// targets: on standard output under the table, or on standard error when
// standard output is JSON or CSV for a program to read.
inline int runAndReport(int argc, char** argv,
                        const std::function<void(std::FILE*, const KeepingReporter&)>& figures) {
    std::FILE* out = stdout;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_format=", 0) == 0 &&
            std::string(argv[i]) != "--benchmark_format=console")
            out = stderr;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fprintf(out, "\nAgainst the targets (fastest / median of the runs):\n");
    figures(out, reporter);
    return 0;
}

}  // namespace bench
