#include "fills/blocklists.h"

#include "foundation/memkept.h"

#include <cstring>
#include <vector>

namespace {

struct FillBlockLists {
    std::vector<MemHandle> arrows;
    std::vector<MemHandle> patterns;
};

// The lists outlive any one level of the memory manager: blocks of a closed level are forgotten.
FillBlockLists& blockLists()
{
    static MemKept<FillBlockLists> s_lists;
    return s_lists.Get();
}

std::vector<MemHandle>& arrowBlocks()
{
    return blockLists().arrows;
}

std::vector<MemHandle>& patternBlocks()
{
    return blockLists().patterns;
}

MemHandle internBlock(std::vector<MemHandle>& blocks, MemHandle block)
{
    if (!block)
        return 0;
    DWORD size = MemSize(block);
    const void* data = MemLock(block, 0);
    for (MemHandle listed : blocks) {
        if (listed == block)
            return block;
        if (MemSize(listed) != size)
            continue;
        const void* listedData = MemLock(listed, 0);
        if (size == 0 || (data && listedData && std::memcmp(listedData, data, size) == 0)) {
            MemFree(block);
            return listed;
        }
    }
    if (blocks.size() == blocks.capacity())
        blocks.reserve(blocks.size() + 10);
    blocks.push_back(block);
    return block;
}

void freeBlocks(std::vector<MemHandle>& blocks)
{
    for (MemHandle block : blocks)
        MemFree(block);
    blocks.clear();
}

WORD readWord(const BYTE* p)
{
    return static_cast<WORD>(p[0] | p[1] << 8);
}

DWORD readDword(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

} // namespace

MemHandle ArrowBlockIntern(MemHandle block)
{
    return internBlock(arrowBlocks(), block);
}

MemHandle PatternBlockIntern(MemHandle block)
{
    return internBlock(patternBlocks(), block);
}

void FillFreeBlockLists()
{
    freeBlocks(arrowBlocks());
    freeBlocks(patternBlocks());
}

int ArrowBlockCount()
{
    return static_cast<int>(arrowBlocks().size());
}

int PatternBlockCount()
{
    return static_cast<int>(patternBlocks().size());
}

BOOL ArrowBlockIsValid(const void* data, DWORD size)
{
    if (!data || size < 11)
        return FALSE;
    const BYTE* p = static_cast<const BYTE*>(data);
    DWORD nodes = readWord(p + 4);
    return size == 9 * nodes + 11 && readWord(p + 6) == nodes + 7;
}

BOOL PatternBlockIsValid(const void* data, DWORD size)
{
    const DWORD headSize = 48; // the bitmap header and two colours
    if (!data || size < headSize)
        return FALSE;
    const BYTE* p = static_cast<const BYTE*>(data);
    LONG width = static_cast<LONG>(readDword(p + 4));
    LONG height = static_cast<LONG>(readDword(p + 8));
    if (readDword(p) != 40 || width < 1 || width > 256 || height < 1 || height > 256 ||
        readWord(p + 12) != 1 || readWord(p + 14) != 1 || readDword(p + 16) != 0 ||
        readDword(p + 32) != 0 || readDword(p + 36) != 0)
        return FALSE;
    DWORD bits = static_cast<DWORD>((width + 15) / 16) * static_cast<DWORD>(height) * 2;
    return size == headSize + bits;
}
