// Byte arrays in memory, and the helpers every byte array shares.
#include "platform/ole/lockbytes.h"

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

HRESULT MemoryLockBytes::ReadAt(ULARGE_INTEGER ulOffset, void* pv, ULONG cb, ULONG* pcbRead)
{
    if (pcbRead != nullptr)
        *pcbRead = 0;
    if (pv == nullptr && cb > 0)
        return STG_E_INVALIDPOINTER;
    uint64_t offset = ulOffset.QuadPart;
    if (offset >= m_data.size())
        return S_OK;
    ULONG count = static_cast<ULONG>(std::min<uint64_t>(cb, m_data.size() - offset));
    std::memcpy(pv, m_data.data() + offset, count);
    if (pcbRead != nullptr)
        *pcbRead = count;
    return S_OK;
}

HRESULT MemoryLockBytes::WriteAt(ULARGE_INTEGER ulOffset, const void* pv, ULONG cb,
                                 ULONG* pcbWritten)
{
    if (pcbWritten != nullptr)
        *pcbWritten = 0;
    if (pv == nullptr && cb > 0)
        return STG_E_INVALIDPOINTER;
    uint64_t end = ulOffset.QuadPart + cb;
    if (end > m_data.size()) {
        if (end > m_data.max_size())
            return STG_E_MEDIUMFULL;
        try {
            m_data.resize(static_cast<size_t>(end));
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
    }
    if (cb > 0)
        std::memcpy(m_data.data() + ulOffset.QuadPart, pv, cb);
    if (pcbWritten != nullptr)
        *pcbWritten = cb;
    return S_OK;
}

HRESULT MemoryLockBytes::SetSize(ULARGE_INTEGER cb)
{
    if (cb.QuadPart > m_data.max_size())
        return STG_E_MEDIUMFULL;
    try {
        m_data.resize(static_cast<size_t>(cb.QuadPart));
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    return S_OK;
}

HRESULT MemoryLockBytes::Stat(STATSTG* pstatstg, DWORD)
{
    return LockBytesStat(m_data.size(), pstatstg);
}

} // namespace ole_internal

HRESULT CreateMemoryLockBytes(ILockBytes** pplkbyt)
{
    if (pplkbyt == nullptr)
        return E_INVALIDARG;
    *pplkbyt = new (std::nothrow) ole_internal::MemoryLockBytes();
    return *pplkbyt != nullptr ? S_OK : E_OUTOFMEMORY;
}
