#include "platform/framework/oledata.h"

#include "platform/framework/exceptions.h"
#include "platform/framework/sharedfile.h"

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

// A copy of a whole block; null when it cannot be made.
HGLOBAL copyBlock(HGLOBAL hSource)
{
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

} // namespace

// ---------------------------------------------------------------------------------------------
// COleDataSource

COleDataSource::~COleDataSource()
{
    for (auto& entry : m_entries)
        if (entry.hGlobal)
            GlobalFree(entry.hGlobal);
}

COleDataSource::Entry* COleDataSource::find(CLIPFORMAT cfFormat)
{
    for (auto& entry : m_entries)
        if (entry.cfFormat == cfFormat)
            return &entry;
    return nullptr;
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal)
{
    if (cfFormat == 0 || !hGlobal)
        return;
    if (Entry* pEntry = find(cfFormat)) {
        if (pEntry->hGlobal && pEntry->hGlobal != hGlobal)
            GlobalFree(pEntry->hGlobal);
        pEntry->hGlobal = hGlobal;
        pEntry->bDelayed = FALSE;
        return;
    }
    m_entries.push_back(Entry{cfFormat, hGlobal, FALSE});
}

void COleDataSource::DelayRenderFileData(CLIPFORMAT cfFormat)
{
    if (cfFormat == 0 || find(cfFormat))
        return;
    m_entries.push_back(Entry{cfFormat, nullptr, TRUE});
}

BOOL COleDataSource::HasFormat(CLIPFORMAT cfFormat) const
{
    for (const auto& entry : m_entries)
        if (entry.cfFormat == cfFormat)
            return TRUE;
    return FALSE;
}

CLIPFORMAT COleDataSource::GetFormatAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetFormatCount())
        return 0;
    return m_entries[static_cast<size_t>(nIndex)].cfFormat;
}

HGLOBAL COleDataSource::GetDataCopy(CLIPFORMAT cfFormat)
{
    Entry* pEntry = cfFormat != 0 ? find(cfFormat) : nullptr;
    if (!pEntry)
        return nullptr;
    if (!pEntry->hGlobal && pEntry->bDelayed) {
        CSharedFile file(GMEM_DDESHARE | GMEM_MOVEABLE, 4096);
        BOOL bRendered = FALSE;
        try {
            bRendered = OnRenderFileData(cfFormat, &file);
        } catch (CException&) {
            // A rendering that throws offers nothing; the reader sees the format as empty.
            bRendered = FALSE;
        }
        const DWORD nLength = file.GetLength();
        HGLOBAL hData = file.Detach();
        // The file's block grows in steps; the reader gets exactly what was written.
        if (hData && GlobalSize(hData) > nLength && nLength > 0)
            if (HGLOBAL hTrimmed = GlobalReAlloc(hData, nLength, GMEM_MOVEABLE))
                hData = hTrimmed;
        if (!bRendered || !hData) {
            if (hData)
                GlobalFree(hData);
            return nullptr;
        }
        // The entry may have moved if the rendering offered further formats.
        pEntry = find(cfFormat);
        if (!pEntry) {
            GlobalFree(hData);
            return nullptr;
        }
        pEntry->hGlobal = hData;
    }
    return pEntry->hGlobal ? copyBlock(pEntry->hGlobal) : nullptr;
}

BOOL COleDataSource::OnRenderFileData(CLIPFORMAT /*cfFormat*/, CFile* /*pFile*/)
{
    return FALSE;
}

BOOL COleDataSource::SetClipboard()
{
    ClipboardScope clipboard;
    if (!clipboard.IsOpen() || !::EmptyClipboard())
        return FALSE;
    BOOL bAll = TRUE;
    // A delayed format goes to the clipboard rendered; the clipboard renders nothing later.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].hGlobal || !m_entries[i].bDelayed)
            continue;
        HGLOBAL hCopy = GetDataCopy(m_entries[i].cfFormat);
        if (m_entries[i].hGlobal)
            GlobalFree(m_entries[i].hGlobal);
        m_entries[i].hGlobal = hCopy;
    }
    for (auto& entry : m_entries) {
        if (!entry.hGlobal || !::SetClipboardData(entry.cfFormat, entry.hGlobal)) {
            if (entry.hGlobal)
                GlobalFree(entry.hGlobal);
            bAll = FALSE;
        }
        entry.hGlobal = nullptr;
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

BOOL COleDataObject::Attach(COleDataSource* pSource)
{
    Release();
    m_pSource = pSource;
    return pSource ? TRUE : FALSE;
}

void COleDataObject::Release()
{
    m_bClipboard = FALSE;
    m_pSource = nullptr;
    m_enumFormats.clear();
    m_nEnumNext = 0;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat) const
{
    if (cfFormat == 0)
        return FALSE;
    if (m_pSource)
        return m_pSource->HasFormat(cfFormat);
    return m_bClipboard && ::IsClipboardFormatAvailable(cfFormat);
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat) const
{
    if (!IsDataAvailable(cfFormat))
        return nullptr;
    if (m_pSource)
        return m_pSource->GetDataCopy(cfFormat);
    ClipboardScope clipboard;
    if (!clipboard.IsOpen())
        return nullptr;
    HGLOBAL hSource = static_cast<HGLOBAL>(::GetClipboardData(cfFormat));
    return hSource ? copyBlock(hSource) : nullptr;
}

void COleDataObject::BeginEnumFormats()
{
    m_enumFormats.clear();
    m_nEnumNext = 0;
    if (m_pSource) {
        for (int i = 0; i < m_pSource->GetFormatCount(); ++i)
            m_enumFormats.push_back(m_pSource->GetFormatAt(i));
        return;
    }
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
