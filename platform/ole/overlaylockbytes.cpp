// The changes of a transacted root, kept page by page in an unnamed scratch file.
#include "platform/ole/lockbytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ole_internal {
namespace {

constexpr uint64_t kPage = 512;

int overlayCreateScratch()
{
    const char* dir = std::getenv("TMPDIR");
    if (dir == nullptr || dir[0] == '\0')
        dir = "/tmp";
    // The scratch file never has a name, so nothing else can open or replace it.
    int fd = open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    std::string name = std::string(dir) + "/vstole.XXXXXX";
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        unlink(name.c_str());
    return fd;
}

} // namespace

OverlayLockBytes::OverlayLockBytes(ILockBytes* base)
    : ComObject<ILockBytes>(IID_ILockBytes), m_base(base)
{
    m_base->AddRef();
    STATSTG stat{};
    if (SUCCEEDED(m_base->Stat(&stat, STATFLAG_NONAME)))
        m_size = m_baseLimit = stat.cbSize.QuadPart;
}

OverlayLockBytes::~OverlayLockBytes()
{
    if (m_scratch >= 0)
        close(m_scratch);
    m_base->Release();
}

HRESULT OverlayLockBytes::Scratch(int* fd)
{
    if (m_scratch < 0)
        m_scratch = overlayCreateScratch();
    *fd = m_scratch;
    return m_scratch >= 0 ? S_OK : STG_E_INSUFFICIENTMEMORY;
}

HRESULT OverlayLockBytes::ReadBase(uint64_t offset, uint8_t* out, uint32_t cb)
{
    // Bytes of the base past a point the array was once cut to are gone: they read as zero.
    uint32_t valid = offset >= m_baseLimit
                         ? 0
                         : static_cast<uint32_t>(std::min<uint64_t>(cb, m_baseLimit - offset));
    ULONG got = 0;
    if (valid > 0) {
        ULARGE_INTEGER at;
        at.QuadPart = offset;
        HRESULT hr = m_base->ReadAt(at, out, valid, &got);
        if (FAILED(hr))
            return hr;
    }
    std::memset(out + got, 0, cb - got);
    return S_OK;
}

HRESULT OverlayLockBytes::ReadAt(ULARGE_INTEGER ulOffset, void* pv, ULONG cb, ULONG* pcbRead)
{
    if (pcbRead != nullptr)
        *pcbRead = 0;
    uint64_t offset = ulOffset.QuadPart;
    if (offset >= m_size)
        return S_OK;
    ULONG count = static_cast<ULONG>(std::min<uint64_t>(cb, m_size - offset));
    auto* out = static_cast<uint8_t*>(pv);
    uint64_t pos = offset;
    uint64_t end = offset + count;
    while (pos < end) {
        uint64_t page = pos / kPage;
        auto mapped = m_pages.find(page);
        uint64_t runEnd = std::min(end, (page + 1) * kPage);
        HRESULT hr = S_OK;
        if (mapped != m_pages.end()) {
            ssize_t run = static_cast<ssize_t>(runEnd - pos);
            if (LockBytesPread(m_scratch, out, runEnd - pos, mapped->second + pos % kPage) != run)
                hr = STG_E_READFAULT;
        } else {
            // Pages nobody changed are read from the base in one run.
            while (runEnd < end && m_pages.count(runEnd / kPage) == 0)
                runEnd = std::min(end, runEnd + kPage);
            hr = ReadBase(pos, out, static_cast<uint32_t>(runEnd - pos));
        }
        if (FAILED(hr))
            return hr;
        out += runEnd - pos;
        pos = runEnd;
    }
    if (pcbRead != nullptr)
        *pcbRead = count;
    return S_OK;
}

HRESULT OverlayLockBytes::WriteAt(ULARGE_INTEGER ulOffset, const void* pv, ULONG cb,
                                  ULONG* pcbWritten)
{
    if (pcbWritten != nullptr)
        *pcbWritten = 0;
    int fd = -1;
    HRESULT hr = Scratch(&fd);
    if (FAILED(hr))
        return hr;
    const auto* data = static_cast<const uint8_t*>(pv);
    uint64_t pos = ulOffset.QuadPart;
    uint64_t end = pos + cb;
    uint8_t page[kPage];
    while (pos < end) {
        uint64_t number = pos / kPage;
        uint64_t within = pos % kPage;
        uint64_t take = std::min<uint64_t>(end - pos, kPage - within);
        auto mapped = m_pages.find(number);
        if (mapped != m_pages.end()) {
            if (LockBytesPwrite(fd, data, take, mapped->second + within) < 0)
                return STG_E_MEDIUMFULL;
        } else {
            // A page is copied to the scratch whole the first time it changes.
            if (take < kPage) {
                ULARGE_INTEGER at;
                at.QuadPart = number * kPage;
                ULONG got = 0;
                hr = ReadAt(at, page, kPage, &got);
                if (FAILED(hr))
                    return hr;
                std::memset(page + got, 0, kPage - got);
            }
            std::memcpy(page + within, data, take);
            if (LockBytesPwrite(fd, page, kPage, m_scratchEnd) < 0)
                return STG_E_MEDIUMFULL;
            m_pages[number] = m_scratchEnd;
            m_scratchEnd += kPage;
        }
        data += take;
        pos += take;
    }
    m_size = std::max(m_size, end);
    if (pcbWritten != nullptr)
        *pcbWritten = cb;
    return S_OK;
}

HRESULT OverlayLockBytes::SetSize(ULARGE_INTEGER cb)
{
    uint64_t size = cb.QuadPart;
    if (size < m_size) {
        for (auto it = m_pages.begin(); it != m_pages.end();) {
            if (it->first * kPage >= size)
                it = m_pages.erase(it);
            else
                ++it;
        }
        // The cut page keeps only the bytes before the new end.
        auto cut = m_pages.find(size / kPage);
        if (cut != m_pages.end()) {
            uint8_t zeros[kPage] = {};
            uint64_t within = size % kPage;
            if (LockBytesPwrite(m_scratch, zeros, kPage - within, cut->second + within) < 0)
                return STG_E_MEDIUMFULL;
        }
        m_baseLimit = std::min(m_baseLimit, size);
    }
    m_size = size;
    return S_OK;
}

HRESULT OverlayLockBytes::Stat(STATSTG* pstatstg, DWORD)
{
    return LockBytesStat(m_size, pstatstg);
}

HRESULT OverlayLockBytes::WritePage(uint64_t number)
{
    uint8_t page[kPage];
    uint64_t cb = std::min<uint64_t>(kPage, m_size - number * kPage);
    if (LockBytesPread(m_scratch, page, cb, m_pages[number]) != static_cast<ssize_t>(cb))
        return STG_E_READFAULT;
    ULARGE_INTEGER at;
    at.QuadPart = number * kPage;
    ULONG written = 0;
    HRESULT hr = m_base->WriteAt(at, page, static_cast<ULONG>(cb), &written);
    return FAILED(hr) ? hr : (written == cb ? S_OK : STG_E_MEDIUMFULL);
}

HRESULT OverlayLockBytes::Commit()
{
    STATSTG stat{};
    HRESULT hr = m_base->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr))
        return hr;
    const uint64_t oldSize = stat.cbSize.QuadPart;
    std::vector<uint64_t> beyond;
    std::vector<uint64_t> inside;
    for (const auto& entry : m_pages)
        (entry.first * kPage >= oldSize ? beyond : inside).push_back(entry.first);
    std::sort(beyond.begin(), beyond.end());
    std::sort(inside.begin(), inside.end());

    // First everything past the old end: only this needs new space, so running out of it
    // leaves the old bytes untouched (the file is cut back to its old size).
    for (uint64_t number : beyond) {
        hr = WritePage(number);
        if (FAILED(hr))
            break;
    }
    if (SUCCEEDED(hr) && !beyond.empty())
        hr = m_base->Flush();
    if (FAILED(hr)) {
        ULARGE_INTEGER size;
        size.QuadPart = oldSize;
        (void)m_base->SetSize(size);
        return hr;
    }

    // Then the changes in place: bytes that were cut off and not written again read as zero,
    // and the first page (the header) goes last, so the old header stays until all else is
    // there.
    static const uint8_t kZeros[kPage] = {};
    const uint64_t zeroEnd = std::min(oldSize, m_size);
    for (uint64_t at = m_baseLimit; at < zeroEnd && SUCCEEDED(hr);) {
        ULARGE_INTEGER where;
        where.QuadPart = at;
        ULONG cb = static_cast<ULONG>(std::min<uint64_t>(kPage - at % kPage, zeroEnd - at));
        hr = m_base->WriteAt(where, kZeros, cb, nullptr);
        at += cb;
    }
    if (!inside.empty() && inside.front() == 0)
        std::rotate(inside.begin(), inside.begin() + 1, inside.end());
    for (uint64_t number : inside) {
        if (FAILED(hr))
            break;
        hr = WritePage(number);
    }
    if (SUCCEEDED(hr) && m_size < oldSize) {
        ULARGE_INTEGER size;
        size.QuadPart = m_size;
        hr = m_base->SetSize(size);
    }
    if (SUCCEEDED(hr))
        hr = m_base->Flush();
    return FAILED(hr) ? hr : Discard();
}

HRESULT OverlayLockBytes::Discard()
{
    m_pages.clear();
    m_scratchEnd = 0;
    if (m_scratch >= 0 && ftruncate(m_scratch, 0) != 0)
        return STG_E_WRITEFAULT;
    STATSTG stat{};
    HRESULT hr = m_base->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr))
        return hr;
    m_size = m_baseLimit = stat.cbSize.QuadPart;
    return S_OK;
}

} // namespace ole_internal
