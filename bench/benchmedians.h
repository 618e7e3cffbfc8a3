// What the benchmarks that compare our side with a peer share: the median CPU time of each
// benchmark as it is reported, and the start of a run with interleaved repetitions.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

// Keeps the median CPU and clock times of every benchmark as it is reported.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
                realMedians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
    }
    // The median of a benchmark by name, -1 when it did not run.
    double Median(const std::string& name) const
    {
        auto found = medians.find(name);
        return found == medians.end() ? -1.0 : found->second;
    }
    // The median time by the clock, or as the benchmark set it (a peer timed in another
    // process), -1 when it did not run.
    double RealMedian(const std::string& name) const
    {
        auto found = realMedians.find(name);
        return found == realMedians.end() ? -1.0 : found->second;
    }
    std::map<std::string, double> medians;
    std::map<std::string, double> realMedians;
};

// Initialises the library with nine interleaved repetitions reported as aggregates, unless the
// command line sets its own repetitions.
inline void BenchInitializeWithMedians(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    bool ownRepetitions = false;
    for (int i = 1; i < argc; ++i)
        ownRepetitions |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (!ownRepetitions) {
        args.push_back(repetitions);
        args.push_back(interleave);
        args.push_back(aggregates);
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
}
