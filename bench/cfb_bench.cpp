// Compound files with many streams: creating, committing, opening and reading N streams of
// 4 KB should cost about the same per stream at 3 000 and at 30 000 streams. Each benchmark
// reports the time per stream as "per_stream" (seconds).
#include "bench/benchfiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr ULONG kStreamBytes = 4096;

// Opens every stream by name and reads it whole; false on any error.
bool readFile(const std::string& path, int count, std::vector<BYTE>* buffer)
{
    IStorage* root = nullptr;
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr,
                              0, &root)))
        return false;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        IStream* stream = nullptr;
        ok = SUCCEEDED(root->OpenStream(BenchStreamName(i).c_str(), nullptr,
                                        STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream));
        ULONG read = 0;
        ok = ok && SUCCEEDED(stream->Read(buffer->data(), kStreamBytes, &read)) &&
             read == kStreamBytes;
        if (stream)
            stream->Release();
    }
    root->Release();
    return ok;
}

void BM_CompoundFileWrite(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = BenchTempFile("cfb_bench", ".stg");
    std::vector<BYTE> data(kStreamBytes, 0x5A);
    for (auto _ : state) {
        if (!BenchWriteCompoundFile(path, count, data)) {
            state.SkipWithError("writing the compound file failed");
            break;
        }
    }
    BenchSetPerItem(state, "per_stream", count);
    std::remove(path.c_str());
}

void BM_CompoundFileRead(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = BenchTempFile("cfb_bench", ".stg");
    std::vector<BYTE> data(kStreamBytes, 0x5A);
    if (!BenchWriteCompoundFile(path, count, data)) {
        state.SkipWithError("writing the compound file failed");
        return;
    }
    for (auto _ : state) {
        if (!readFile(path, count, &data)) {
            state.SkipWithError("reading the compound file failed");
            break;
        }
    }
    BenchSetPerItem(state, "per_stream", count);
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(BM_CompoundFileWrite)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompoundFileRead)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);
