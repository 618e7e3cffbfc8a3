// Blocks of another caller on the handles a module kept: for tests of modules that keep memory
// handles in process-wide state across levels of the memory manager.
#pragma once

#include "foundation/mem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace testing_support {

// Blocks made after the memory manager's last level closed, every byte of each equal to fill.
struct OtherCallersBlocks {
    std::vector<MemHandle> handles;
    DWORD size = 0;
    BYTE fill = 0;

    bool Has(MemHandle handle) const
    {
        return std::find(handles.begin(), handles.end(), handle) != handles.end();
    }

    // Whether every block is still there with its bytes untouched.
    bool Intact() const
    {
        for (MemHandle block : handles) {
            const BYTE* bytes = static_cast<const BYTE*>(MemLock(block, 0));
            if (!bytes || MemSize(block) != size)
                return false;
            for (DWORD i = 0; i < size; ++i)
                if (bytes[i] != fill)
                    return false;
        }
        return true;
    }

    void Free()
    {
        for (MemHandle block : handles)
            MemFree(block);
        handles.clear();
    }
};

// Closes the test's only open level of the memory manager (freeing every block) and opens a new
// one, then makes blocks until every handle of kept is another caller's block: the module's
// handles, numbered afresh, now name those blocks.
inline OtherCallersBlocks TakeKeptHandles(const std::vector<MemHandle>& kept, DWORD size, BYTE fill)
{
    MemTerm();
    MemInit();
    OtherCallersBlocks other;
    other.size = size;
    other.fill = fill;
    auto allTaken = [&] {
        return std::all_of(kept.begin(), kept.end(), [&](MemHandle handle) { return other.Has(handle); });
    };
    for (int i = 0; i < 20000 && !allTaken(); ++i) {
        MemHandle block = MemAlloc(0, 0, size);
        if (!block)
            break;
        std::memset(MemLock(block, 0), fill, size);
        other.handles.push_back(block);
    }
    EXPECT_TRUE(allTaken()) << "the new blocks did not take every kept handle";
    return other;
}

} // namespace testing_support
