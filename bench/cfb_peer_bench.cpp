// Compound files of 100 and 1,000 streams of 4 KB written whole (created, filled, committed and
// closed) through platform/ole, beside libgsf writing the same streams (a benchmark-only
// dependency). Our commit waits for the disk, libgsf's close does not: libgsf is timed both as it
// is and followed by the same wait. Times are by the clock, as the user waits for them; its own
// main prints the medians and their ratios.
#include "bench/benchfiles.h"
#include "bench/benchmedians.h"

#include <benchmark/benchmark.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kStreamBytes = 4096;
const std::vector<BYTE>& streamData()
{
    static const std::vector<BYTE> data(kStreamBytes, 0x5A);
    return data;
}

// The file on the disk, as our commit leaves it.
bool syncFile(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = fdatasync(fd) == 0;
    close(fd);
    return ok;
}

bool writeGsf(const std::string& path, int count, bool sync)
{
    GError* error = nullptr;
    GsfOutput* sink = gsf_output_stdio_new(path.c_str(), &error);
    if (!sink) {
        if (error)
            g_error_free(error);
        return false;
    }
    GsfOutfile* file = gsf_outfile_msole_new(sink);
    g_object_unref(sink);
    bool ok = file != nullptr;
    for (int i = 0; i < count && ok; ++i) {
        GsfOutput* child = gsf_outfile_new_child(file, BenchStreamName(i).c_str(), FALSE);
        ok = child && gsf_output_write(child, streamData().size(), streamData().data());
        if (child) {
            ok = gsf_output_close(child) && ok;
            g_object_unref(child);
        }
    }
    if (file) {
        ok = gsf_output_close(GSF_OUTPUT(file)) && ok;
        g_object_unref(file);
    }
    return ok && (!sync || syncFile(path));
}

void BM_CompoundFileOurs(benchmark::State& state, int count)
{
    const std::string path = BenchTempFile("cfb_peer_ours", ".stg");
    for (auto _ : state) {
        if (!BenchWriteCompoundFile(path, count, streamData())) {
            state.SkipWithError("writing the compound file failed");
            break;
        }
    }
    BenchSetPerItem(state, "per_stream", count);
    std::remove(path.c_str());
}

void BM_CompoundFileGsf(benchmark::State& state, int count, bool sync)
{
    const std::string path = BenchTempFile("cfb_peer_gsf", ".stg");
    for (auto _ : state) {
        if (!writeGsf(path, count, sync)) {
            state.SkipWithError("libgsf failed to write the compound file");
            break;
        }
    }
    BenchSetPerItem(state, "per_stream", count);
    std::remove(path.c_str());
}

struct Comparison {
    std::string work;
    std::string ours;
    std::string peer;
};

} // namespace

int main(int argc, char** argv)
{
    gsf_init();
    const int counts[] = {100, 1000};
    std::vector<Comparison> table;
    for (int count : counts) {
        const std::string n = std::to_string(count);
        benchmark::RegisterBenchmark(("BM_CompoundFileOurs/" + n).c_str(), BM_CompoundFileOurs, count)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        for (bool sync : {false, true})
            benchmark::RegisterBenchmark(("BM_CompoundFileGsf/" + n + (sync ? "/synced" : "")).c_str(),
                                         BM_CompoundFileGsf, count, sync)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        table.push_back({"compound file of " + n + " streams of 4 KB written, against libgsf",
                         "BM_CompoundFileOurs/" + n, "BM_CompoundFileGsf/" + n});
        table.push_back({"compound file of " + n + " streams of 4 KB written, against libgsf and a sync",
                         "BM_CompoundFileOurs/" + n, "BM_CompoundFileGsf/" + n + "/synced"});
    }
    BenchInitializeWithMedians(argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    gsf_shutdown();

    const double goal = 1.0;
    std::printf("\n%-78s %10s %10s %7s %6s\n", "work (median ms by the clock)", "ours", "peer", "ratio", "goal");
    for (const Comparison& row : table) {
        double ours = reporter.RealMedian(row.ours);
        double peer = reporter.RealMedian(row.peer);
        if (ours < 0 || peer < 0)
            continue;
        double ratio = ours / peer;
        std::printf("%-78s %10.3f %10.3f %6.2fx %5.1fx%s\n", row.work.c_str(), ours, peer, ratio, goal,
                    ratio <= goal ? "" : "  (over)");
    }
    return 0;
}
