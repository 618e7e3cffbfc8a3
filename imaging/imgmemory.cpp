#include "imaging/imgmemory.h"

#include "platform/system/globalmem.h"

#include <cstring>

namespace {

// The image memory's users and its shared bit tables.
struct ImgMemoryModule {
    LONG useCount = 0;
    BYTE* bitTables = nullptr;
};

ImgMemoryModule& imgMemoryModule()
{
    static ImgMemoryModule state;
    return state;
}

constexpr size_t kBitTablesSize = 2560;

} // namespace

void* ImgMemAlloc(size_t bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block == nullptr)
        return nullptr;
    void* pointer = GlobalLock(block);
    if (pointer == nullptr)
        GlobalFree(block);
    return pointer;
}

void* ImgMemRealloc(void* pointer, size_t bytes)
{
    if (pointer == nullptr)
        return nullptr;
    HGLOBAL block = GlobalHandle(pointer);
    if (block == nullptr)
        return nullptr;
    GlobalUnlock(block);
    HGLOBAL grown = GlobalReAlloc(block, bytes, GMEM_MOVEABLE);
    // On failure the old block is unchanged; lock it again so the caller's pointer stays good.
    void* result = GlobalLock(grown != nullptr ? grown : block);
    return grown != nullptr ? result : nullptr;
}

BOOL ImgMemFree(void* pointer)
{
    if (pointer == nullptr)
        return TRUE;
    HGLOBAL block = GlobalHandle(pointer);
    if (block != nullptr) {
        GlobalUnlock(block);
        GlobalFree(block);
    }
    return TRUE;
}

size_t ImgMemSize(const void* pointer)
{
    if (pointer == nullptr)
        return 0;
    HGLOBAL block = GlobalHandle(pointer);
    return block != nullptr ? GlobalSize(block) : 0;
}

BOOL ImgStartup()
{
    ++imgMemoryModule().useCount;
    return TRUE;
}

BOOL ImgShutdown()
{
    if (--imgMemoryModule().useCount == 0) {
        ImgMemFree(imgMemoryModule().bitTables);
        imgMemoryModule().bitTables = nullptr;
    }
    return TRUE;
}

LONG ImgGetUseCount()
{
    return imgMemoryModule().useCount;
}

BOOL ImgGetBitTables()
{
    if (imgMemoryModule().bitTables != nullptr)
        return TRUE;
    BYTE* tables = static_cast<BYTE*>(ImgMemAlloc(kBitTablesSize));
    if (tables == nullptr)
        return FALSE;
    std::memset(tables, 0, kBitTablesSize);
    BYTE* counts = tables;
    BYTE* reversed = tables + 256;
    BYTE* pairs = tables + 512;
    BYTE* nibbles = tables + 1536;
    for (int i = 0; i < 256; ++i)
        for (int bit = 0; bit < 8; ++bit)
            counts[i] = static_cast<BYTE>(counts[i] + ((i >> bit) & 1));
    // Doubling: the entries b..2b-1 are the entries 0..b-1 with the reversed bit of b added.
    reversed[0] = 0;
    for (int b = 1, weight = 128; b <= 128; b *= 2, weight /= 2)
        for (int j = b - 1; j >= 0; --j)
            reversed[b + j] = static_cast<BYTE>(reversed[j] + weight);
    for (int i = 0; i < 256; ++i) {
        pairs[4 * i] = counts[i & 0xC0];
        pairs[4 * i + 1] = counts[i & 0x30];
        pairs[4 * i + 2] = counts[i & 0x0C];
        pairs[4 * i + 3] = counts[i & 0x03];
        nibbles[4 * i] = counts[i & 0xF0];
        nibbles[4 * i + 1] = counts[i & 0x0F];
    }
    imgMemoryModule().bitTables = tables;
    return TRUE;
}

const BYTE* ImgBitCountTable()
{
    return imgMemoryModule().bitTables;
}

const BYTE* ImgBitReverseTable()
{
    return imgMemoryModule().bitTables != nullptr ? imgMemoryModule().bitTables + 256 : nullptr;
}

const BYTE* ImgBitPairCountTable()
{
    return imgMemoryModule().bitTables != nullptr ? imgMemoryModule().bitTables + 512 : nullptr;
}

const BYTE* ImgBitNibbleCountTable()
{
    return imgMemoryModule().bitTables != nullptr ? imgMemoryModule().bitTables + 1536 : nullptr;
}
