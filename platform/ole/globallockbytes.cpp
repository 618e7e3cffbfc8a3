// Byte arrays in global memory, and the helpers every byte array shares.
#include "platform/ole/lockbytes.h"

#include "platform/system/globalmem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace ole_internal {

HRESULT LockBytesStat(uint64_t size, STATSTG* pstatstg)
{
    if (pstatstg == nullptr)
        return STG_E_INVALIDPOINTER;
    *pstatstg = STATSTG();
    pstatstg->type = STGTY_LOCKBYTES;
    pstatstg->cbSize.QuadPart = size;
    return S_OK;
}

HRESULT LockBytesErrno(int error)
{
    switch (error) {
    case ENOENT:
        return STG_E_FILENOTFOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
        return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return STG_E_ACCESSDENIED;
    case EROFS:
        return STG_E_DISKISWRITEPROTECTED;
    case EEXIST:
        return STG_E_FILEALREADYEXISTS;
    case EMFILE:
    case ENFILE:
        return STG_E_TOOMANYOPENFILES;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return STG_E_MEDIUMFULL;
    case ENOMEM:
        return STG_E_INSUFFICIENTMEMORY;
    default:
        return STG_E_UNKNOWN;
    }
}

GlobalLockBytes::GlobalLockBytes(HGLOBAL memory, bool deleteOnRelease)
    : ComObject<ILockBytes>(IID_ILockBytes), m_memory(memory),
      m_deleteOnRelease(deleteOnRelease), m_size(GlobalSize(memory))
{
}

GlobalLockBytes::~GlobalLockBytes()
{
    if (m_deleteOnRelease)
        GlobalFree(m_memory);
}

HRESULT GlobalLockBytes::ReadAt(ULARGE_INTEGER ulOffset, void* pv, ULONG cb, ULONG* pcbRead)
{
    if (pcbRead != nullptr)
        *pcbRead = 0;
    if (pv == nullptr && cb > 0)
        return STG_E_INVALIDPOINTER;
    uint64_t offset = ulOffset.QuadPart;
    if (offset >= m_size || cb == 0)
        return S_OK;
    ULONG count = static_cast<ULONG>(std::min<uint64_t>(cb, m_size - offset));
    auto* bytes = static_cast<uint8_t*>(GlobalLock(m_memory));
    if (bytes == nullptr)
        return STG_E_INVALIDHANDLE;
    std::memcpy(pv, bytes + offset, count);
    GlobalUnlock(m_memory);
    if (pcbRead != nullptr)
        *pcbRead = count;
    return S_OK;
}

HRESULT GlobalLockBytes::WriteAt(ULARGE_INTEGER ulOffset, const void* pv, ULONG cb,
                                 ULONG* pcbWritten)
{
    if (pcbWritten != nullptr)
        *pcbWritten = 0;
    if (pv == nullptr && cb > 0)
        return STG_E_INVALIDPOINTER;
    if (cb == 0)
        return S_OK;
    uint64_t end = ulOffset.QuadPart + cb;
    if (end > m_size) {
        ULARGE_INTEGER size;
        size.QuadPart = end;
        HRESULT hr = SetSize(size);
        if (FAILED(hr))
            return hr;
    }
    auto* bytes = static_cast<uint8_t*>(GlobalLock(m_memory));
    if (bytes == nullptr)
        return STG_E_INVALIDHANDLE;
    std::memcpy(bytes + ulOffset.QuadPart, pv, cb);
    GlobalUnlock(m_memory);
    if (pcbWritten != nullptr)
        *pcbWritten = cb;
    return S_OK;
}

HRESULT GlobalLockBytes::SetSize(ULARGE_INTEGER cb)
{
    uint64_t size = cb.QuadPart;
    if (size > SIZE_MAX / 2)
        return STG_E_MEDIUMFULL;
    size_t capacity = GlobalSize(m_memory);
    if (size > capacity) {
        // The block grows by at least half, so that many small writes stay cheap; the array's
        // size is kept apart from the block's.
        size_t grown = std::max<size_t>(static_cast<size_t>(size), capacity + capacity / 2);
        HGLOBAL moved = GlobalReAlloc(m_memory, grown, GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (moved == nullptr)
            return STG_E_INSUFFICIENTMEMORY;
        m_memory = moved;
    } else if (size < m_size) {
        // Bytes cut off read as zero when the array grows again.
        auto* bytes = static_cast<uint8_t*>(GlobalLock(m_memory));
        if (bytes == nullptr)
            return STG_E_INVALIDHANDLE;
        std::memset(bytes + size, 0, static_cast<size_t>(m_size - size));
        GlobalUnlock(m_memory);
    }
    m_size = size;
    return S_OK;
}

HRESULT GlobalLockBytes::Stat(STATSTG* pstatstg, DWORD)
{
    return LockBytesStat(m_size, pstatstg);
}

} // namespace ole_internal

HRESULT CreateILockBytesOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, ILockBytes** pplkbyt)
{
    if (pplkbyt == nullptr)
        return E_INVALIDARG;
    *pplkbyt = nullptr;
    HGLOBAL memory = hGlobal;
    if (memory == nullptr) {
        memory = GlobalAlloc(GMEM_MOVEABLE, 0);
        if (memory == nullptr)
            return E_OUTOFMEMORY;
    } else if (GlobalFlags(memory) & GMEM_INVALID_HANDLE) {
        return E_INVALIDARG;
    }
    *pplkbyt = new (std::nothrow) ole_internal::GlobalLockBytes(memory, fDeleteOnRelease != FALSE);
    if (*pplkbyt == nullptr) {
        if (hGlobal == nullptr)
            GlobalFree(memory);
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT GetHGlobalFromILockBytes(ILockBytes* plkbyt, HGLOBAL* phglobal)
{
    if (phglobal == nullptr)
        return E_INVALIDARG;
    *phglobal = nullptr;
    auto* global = dynamic_cast<ole_internal::GlobalLockBytes*>(plkbyt);
    if (global == nullptr)
        return E_INVALIDARG;
    *phglobal = global->Memory();
    return S_OK;
}
