// What the benchmarks that write files share: a file name of their own in the temporary folder,
// the time per item as a counter, and a compound file of equal streams written through our
// storages.
#pragma once

#include "platform/ole/storage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

// $TMPDIR/<stem>_<process id><extension> (/tmp without TMPDIR).
inline std::string BenchTempFile(const std::string& stem, const char* extension)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/" + stem + "_" + std::to_string(getpid()) + extension;
}

// Reports the time per item of every iteration, in seconds, under the name.
inline void BenchSetPerItem(benchmark::State& state, const char* name, int count)
{
    state.counters[name] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

inline std::string BenchStreamName(int i)
{
    return "Stream" + std::to_string(i);
}

// Writes a compound file of `count` streams holding the bytes each ("Stream0", "Stream1", ...)
// and commits it; false on any error.
inline bool BenchWriteCompoundFile(const std::string& path, int count, const std::vector<BYTE>& bytes)
{
    constexpr DWORD kMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    IStorage* root = nullptr;
    if (FAILED(StgCreateDocfile(path.c_str(), kMode, 0, &root)))
        return false;
    const auto size = static_cast<ULONG>(bytes.size());
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        IStream* stream = nullptr;
        ok = SUCCEEDED(root->CreateStream(BenchStreamName(i).c_str(), kMode, 0, 0, &stream));
        ULONG written = 0;
        ok = ok && SUCCEEDED(stream->Write(bytes.data(), size, &written)) && written == size;
        if (stream)
            stream->Release();
    }
    ok = ok && SUCCEEDED(root->Commit(STGC_DEFAULT));
    root->Release();
    return ok;
}
