// Helpers over the multimedia file I/O.
#include "foundation/mmioutil.h"

#include "platform/system/globalmem.h"

#include <algorithm>
#include <string>

namespace {

constexpr LONG kMmioChunk = 8192;

// mmioOpen takes a writable name.
HMMIO mmioOpenByName(LPCSTR fileName, DWORD flags)
{
    std::string name = fileName;
    return mmioOpen(name.data(), nullptr, flags);
}

} // namespace

LONG MmioGetSize(HMMIO mmio)
{
    LONG position = mmioSeek(mmio, 0, SEEK_CUR);
    LONG size = mmioSeek(mmio, 0, SEEK_END);
    mmioSeek(mmio, position, SEEK_SET);
    return size;
}

int MmioCopyBytes(HMMIO destination, HMMIO source, LONG count)
{
    if (count <= 0)
        return 0;
    LONG chunk = std::min(count, kMmioChunk);
    HGLOBAL memory = GlobalAlloc(GMEM_FIXED, static_cast<size_t>(chunk));
    if (!memory)
        return 0;
    auto* buffer = static_cast<char*>(memory);
    int result = 1;
    for (LONG remaining = count; remaining > 0 && result;) {
        LONG part = std::min(remaining, chunk);
        if (mmioRead(source, buffer, part) != part || mmioWrite(destination, buffer, part) != part)
            result = 0;
        remaining -= part;
    }
    GlobalFree(memory);
    return result;
}

int MmioCopyAll(HMMIO destination, HMMIO source)
{
    mmioSeek(destination, 0, SEEK_SET);
    mmioSeek(source, 0, SEEK_SET);
    return MmioCopyBytes(destination, source, MmioGetSize(source));
}

int MmioDeleteFile(LPCSTR fileName)
{
    return mmioOpenByName(fileName, MMIO_DELETE) ? 1 : 0;
}

int MmioFileExists(LPCSTR fileName)
{
    if (!fileName || !*fileName)
        return 0;
    return mmioOpenByName(fileName, MMIO_EXIST) ? 1 : 0;
}

LONG MmioFileSize(LPCSTR fileName)
{
    HMMIO file = mmioOpenByName(fileName, MMIO_READ);
    if (!file)
        return -1;
    LONG size = MmioGetSize(file);
    mmioClose(file, 0);
    return size;
}
