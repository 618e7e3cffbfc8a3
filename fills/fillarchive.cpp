#include "fills/fillarchive_internal.h"

#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

#include <cstring>
#include <vector>

void FillReadExact(CArchive& ar, void* pBuffer, DWORD nCount)
{
    ar.EnsureAvailable(nCount);
    if (ar.Read(pBuffer, nCount) != nCount)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

void FillThrowDamaged()
{
    AfxThrowArchiveException(CArchiveException::generic);
}

void FillWriteBlock(CArchive& ar, MemHandle block)
{
    DWORD nSize = MemSize(block);
    const void* pData = MemLock(block, 0);
    if (!pData)
        nSize = 0;
    ar << nSize;
    if (nSize)
        ar.Write(pData, nSize);
}

MemHandle FillReadInternedBlock(CArchive& ar, DWORD nMaxSize, BOOL (*isValid)(const void*, DWORD),
                                MemHandle (*intern)(MemHandle))
{
    DWORD nSize = 0;
    ar >> nSize;
    if (nSize == 0)
        return 0;
    if (nSize > nMaxSize)
        FillThrowDamaged();
    std::vector<BYTE> bytes(nSize);
    FillReadExact(ar, bytes.data(), nSize);
    if (!isValid(bytes.data(), nSize))
        FillThrowDamaged();
    MemHandle block = MemAlloc(0, 0, nSize);
    void* pData = MemLock(block, 0);
    if (!pData)
        return 0;
    std::memcpy(pData, bytes.data(), nSize);
    return intern(block);
}
