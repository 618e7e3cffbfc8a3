#include "platform/framework/sharedfile.h"

#include "platform/framework/exceptions.h"

IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)

CSharedFile::CSharedFile(UINT nAllocFlags, UINT nGrowBytes)
    : CMemFile(nGrowBytes), m_nAllocFlags(nAllocFlags)
{
}

CSharedFile::~CSharedFile()
{
    // The base destructor can no longer reach this class's Free.
    Release();
}

HGLOBAL CSharedFile::Detach()
{
    HGLOBAL hGlobalMemory = m_hGlobalMemory;
    if (hGlobalMemory)
        GlobalUnlock(hGlobalMemory);
    m_hGlobalMemory = nullptr;
    CMemFile::Detach();
    return hGlobalMemory;
}

void CSharedFile::SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow)
{
    Release();
    BYTE* lpBuffer = static_cast<BYTE*>(GlobalLock(hGlobalMemory));
    if (!lpBuffer)
        AfxThrowMemoryException();
    m_hGlobalMemory = hGlobalMemory;
    DWORD nSize = static_cast<DWORD>(GlobalSize(hGlobalMemory));
    m_lpBuffer = lpBuffer;
    m_nBufferSize = m_nFileSize = nSize;
    m_nPosition = 0;
    m_bAutoDelete = FALSE;
    if (!bAllowGrow)
        m_nGrowBytes = 0;
}

void CSharedFile::Close()
{
    Release();
}

void CSharedFile::Abort()
{
    Release();
}

void CSharedFile::Release()
{
    if (m_hGlobalMemory) {
        GlobalUnlock(m_hGlobalMemory);
        if (m_bAutoDelete)
            GlobalFree(m_hGlobalMemory);
    }
    m_hGlobalMemory = nullptr;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
}

BYTE* CSharedFile::Alloc(DWORD nBytes)
{
    HGLOBAL hGlobalMemory = GlobalAlloc(m_nAllocFlags, nBytes);
    if (!hGlobalMemory)
        return nullptr;
    m_hGlobalMemory = hGlobalMemory;
    return static_cast<BYTE*>(GlobalLock(hGlobalMemory));
}

BYTE* CSharedFile::Realloc(BYTE*, DWORD nBytes)
{
    GlobalUnlock(m_hGlobalMemory);
    HGLOBAL hNew = GlobalReAlloc(m_hGlobalMemory, nBytes, GMEM_MOVEABLE);
    if (hNew)
        m_hGlobalMemory = hNew;
    // On failure the block is unchanged and stays ours: lock it again for the caller.
    BYTE* lpBuffer = static_cast<BYTE*>(GlobalLock(m_hGlobalMemory));
    return hNew ? lpBuffer : nullptr;
}

void CSharedFile::Free(BYTE*)
{
    Release();
}
