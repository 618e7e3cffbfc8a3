#include "platform/framework/oledata.h"

#include <cstring>

namespace {

// Opens the clipboard for the calling program and closes it again at the end of the scope.
class ClipboardScope {
public:
    ClipboardScope() : m_bOpen(::OpenClipboard(nullptr)) {}
    ~ClipboardScope()
    {
        if (m_bOpen)
            ::CloseClipboard();
    }
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;
    BOOL IsOpen() const { return m_bOpen; }

private:
    BOOL m_bOpen;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// COleDataSource

COleDataSource::~COleDataSource()
{
    for (auto& entry : m_entries)
        GlobalFree(entry.second);
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal)
{
    if (cfFormat == 0 || !hGlobal)
        return;
    for (auto& entry : m_entries) {
        if (entry.first == cfFormat) {
            if (entry.second != hGlobal)
                GlobalFree(entry.second);
            entry.second = hGlobal;
            return;
        }
    }
    m_entries.emplace_back(cfFormat, hGlobal);
}

BOOL COleDataSource::HasFormat(CLIPFORMAT cfFormat) const
{
    for (const auto& entry : m_entries)
        if (entry.first == cfFormat)
            return TRUE;
    return FALSE;
}

BOOL COleDataSource::SetClipboard()
{
    ClipboardScope clipboard;
    if (!clipboard.IsOpen() || !::EmptyClipboard())
        return FALSE;
    BOOL bAll = TRUE;
    for (auto& entry : m_entries) {
        if (!::SetClipboardData(entry.first, entry.second)) {
            GlobalFree(entry.second);
            bAll = FALSE;
        }
        entry.second = nullptr;
    }
    m_entries.clear();
    return bAll;
}

// ---------------------------------------------------------------------------------------------
// COleDataObject

BOOL COleDataObject::AttachClipboard()
{
    Release();
    m_bClipboard = TRUE;
    return TRUE;
}

void COleDataObject::Release()
{
    m_bClipboard = FALSE;
    m_enumFormats.clear();
    m_nEnumNext = 0;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat) const
{
    return m_bClipboard && cfFormat != 0 && ::IsClipboardFormatAvailable(cfFormat);
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat) const
{
    if (!IsDataAvailable(cfFormat))
        return nullptr;
    ClipboardScope clipboard;
    if (!clipboard.IsOpen())
        return nullptr;
    HGLOBAL hSource = static_cast<HGLOBAL>(::GetClipboardData(cfFormat));
    if (!hSource)
        return nullptr;
    const size_t nSize = GlobalSize(hSource);
    const void* pSource = GlobalLock(hSource);
    if (!pSource)
        return nullptr;
    HGLOBAL hCopy = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, nSize);
    void* pCopy = hCopy ? GlobalLock(hCopy) : nullptr;
    if (pCopy) {
        std::memcpy(pCopy, pSource, nSize);
        GlobalUnlock(hCopy);
    } else if (hCopy) {
        GlobalFree(hCopy);
        hCopy = nullptr;
    }
    GlobalUnlock(hSource);
    return hCopy;
}

void COleDataObject::BeginEnumFormats()
{
    m_enumFormats.clear();
    m_nEnumNext = 0;
    if (!m_bClipboard)
        return;
    ClipboardScope clipboard;
    if (!clipboard.IsOpen())
        return;
    for (UINT nFormat = ::EnumClipboardFormats(0); nFormat != 0;
         nFormat = ::EnumClipboardFormats(nFormat))
        m_enumFormats.push_back(static_cast<CLIPFORMAT>(nFormat));
}

BOOL COleDataObject::GetNextFormat(CLIPFORMAT* pFormat)
{
    *pFormat = 0;
    if (m_nEnumNext >= m_enumFormats.size())
        return FALSE;
    *pFormat = m_enumFormats[m_nEnumNext++];
    return TRUE;
}
