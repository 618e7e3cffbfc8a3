#include "platform/framework/recentfilelist.h"

#include "platform/framework/app.h"

CRecentFileList::CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize)
    : m_nStart(nStart), m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat),
      m_arrNames(static_cast<size_t>(nSize > 0 ? nSize : 0))
{
}

CString CRecentFileList::entryName(int nIndex) const
{
    // The format holds one %d, for the 1-based entry number.
    CString name = m_strEntryFormat;
    int nPos = name.Find("%d");
    CString number;
    number.Format("%d", nIndex + 1);
    if (nPos >= 0)
        name = name.Left(nPos) + number + name.Mid(nPos + 2);
    else
        name += number;
    return name;
}

void CRecentFileList::Add(LPCSTR lpszPathName)
{
    if (m_arrNames.empty() || lpszPathName == nullptr || *lpszPathName == '\0')
        return;
    size_t nFound = m_arrNames.size() - 1;
    for (size_t i = 0; i < m_arrNames.size(); ++i) {
        if (m_arrNames[i].CompareNoCase(lpszPathName) == 0) {
            nFound = i;
            break;
        }
    }
    for (size_t i = nFound; i > 0; --i)
        m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = lpszPathName;
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetSize())
        return;
    m_arrNames.erase(m_arrNames.begin() + nIndex);
    m_arrNames.emplace_back();
}

void CRecentFileList::ReadList()
{
    CWinApp* pApp = AfxGetApp();
    for (int i = 0; i < GetSize(); ++i)
        m_arrNames[static_cast<size_t>(i)] = pApp->GetProfileString(m_strSectionName, entryName(i), "");
}

void CRecentFileList::WriteList()
{
    CWinApp* pApp = AfxGetApp();
    // The section is written afresh: names of a longer list from an earlier run go away.
    pApp->WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (int i = 0; i < GetSize(); ++i) {
        const CString& name = m_arrNames[static_cast<size_t>(i)];
        if (!name.IsEmpty())
            pApp->WriteProfileString(m_strSectionName, entryName(i), name);
    }
}
