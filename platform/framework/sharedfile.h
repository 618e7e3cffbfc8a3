// A memory file in a moveable global memory block, the form in which clipboard and drag data
// travel. Detach hands the block to its next owner; SetHandle reads or extends a block that
// someone else made.
#pragma once

#include "platform/framework/memfile.h"
#include "platform/system/globalmem.h"

class CSharedFile : public CMemFile {
    DECLARE_DYNAMIC(CSharedFile)
public:
    explicit CSharedFile(UINT nAllocFlags = GMEM_DDESHARE | GMEM_MOVEABLE, UINT nGrowBytes = 4096);
    ~CSharedFile() override;

    // Gives up the block (unlocked) to the caller and leaves the file empty; NULL when the file
    // never held a block.
    HGLOBAL Detach();
    // Works over a block that stays the caller's; its whole size is the file. With bAllowGrow
    // writes past the end reallocate the block (its handle stays the same).
    void SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow = TRUE);

    void Close() override;
    void Abort() override;

protected:
    BYTE* Alloc(DWORD nBytes) override;
    BYTE* Realloc(BYTE* lpMem, DWORD nBytes) override;
    void Free(BYTE* lpMem) override;

private:
    void Release();

    UINT m_nAllocFlags;
    HGLOBAL m_hGlobalMemory = nullptr;
};
