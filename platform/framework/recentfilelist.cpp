#include "platform/framework/recentfilelist.h"

#include "platform/framework/app.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/frameworkids.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

#include <algorithm>

namespace {

using platform::PathIsSeparator;

// The length of the part of a path that names its root: "C:\", "\\server\share\" or "\".
int rootLength(const CString& path)
{
    int n = path.GetLength();
    if (n >= 2 && path[1] == ':')
        return n >= 3 && PathIsSeparator(path[2]) ? 3 : 2;
    if (n >= 2 && PathIsSeparator(path[0]) && PathIsSeparator(path[1])) {
        // Past the server's and the share's names.
        int i = 2, names = 0;
        while (i < n && names < 2) {
            if (PathIsSeparator(path[i]))
                ++names;
            ++i;
        }
        return i;
    }
    return n >= 1 && PathIsSeparator(path[0]) ? 1 : 0;
}

// The path shortened to at most nMax characters where it can be: the root, "...", and as many
// of the last names as fit; the file's name is always kept whole.
CString abbreviate(const CString& path, int nMax)
{
    if (path.GetLength() <= nMax)
        return path;
    int nRoot = rootLength(path);
    CString root = path.Left(nRoot) + "...";
    // Take whole names from the end while they fit after the root.
    int nStart = path.GetLength();
    for (int i = path.GetLength() - 1; i >= nRoot; --i) {
        if (!PathIsSeparator(path[i]))
            continue;
        if (nStart != path.GetLength() && root.GetLength() + path.GetLength() - i > nMax)
            break;
        nStart = i;
    }
    if (nStart == path.GetLength())
        return path; // a single name: nothing to leave out
    return root + path.Mid(nStart);
}

} // namespace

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

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCSTR lpszCurDir, int nCurDir,
                                     int nMaxDispLen) const
{
    strName.Empty();
    if (nIndex < 0 || nIndex >= GetSize() || m_arrNames[static_cast<size_t>(nIndex)].IsEmpty())
        return FALSE;
    const CString& path = m_arrNames[static_cast<size_t>(nIndex)];
    int nSlash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    // In the current folder (compared without case, as names are): the file's name alone.
    if (lpszCurDir != nullptr && nCurDir > 0 && nSlash == nCurDir &&
        path.Left(nCurDir).CompareNoCase(CString(lpszCurDir).Left(nCurDir)) == 0) {
        strName = path.Mid(nSlash + 1);
        return TRUE;
    }
    strName = abbreviate(platform::PathForUser(static_cast<LPCSTR>(path)).c_str(), nMaxDispLen);
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    CMenu* pMenu = pCmdUI->m_pMenu;
    if (pMenu == nullptr) {
        // A button or another kind of item: available while there is a name to open.
        pCmdUI->Enable(GetSize() > 0 && !m_arrNames.front().IsEmpty());
        return;
    }
    if (m_strOriginal.IsEmpty())
        pMenu->GetMenuString(pCmdUI->m_nIndex, m_strOriginal, MF_BYPOSITION);

    // Out go the items of an earlier update (the first of them is the one being updated).
    UINT nFirstID = pCmdUI->m_nID;
    for (UINT nID = nFirstID; nID <= ID_FILE_MRU_LAST; ++nID)
        pMenu->DeleteMenu(nID, MF_BYCOMMAND);

    char szCurDir[MAX_PATH];
    DWORD nCurDir = ::GetCurrentDirectory(MAX_PATH, szCurDir);
    if (nCurDir == 0 || nCurDir >= MAX_PATH)
        nCurDir = 0;
    // The current folder without a trailing separator, so that its length is where a file's
    // name starts.
    while (nCurDir > 0 && PathIsSeparator(szCurDir[nCurDir - 1]))
        --nCurDir;

    UINT nIndex = pCmdUI->m_nIndex;
    UINT nID = nFirstID;
    for (int i = 0; i < GetSize() && nID <= ID_FILE_MRU_LAST; ++i) {
        CString name;
        if (!GetDisplayName(name, i, szCurDir, static_cast<int>(nCurDir)))
            continue;
        CString text;
        text.Format("&%d ", i + 1);
        // An ampersand of the name is shown, not taken as a mnemonic.
        for (int c = 0; c < name.GetLength(); ++c) {
            if (name[c] == '&')
                text += '&';
            text += name[c];
        }
        pMenu->InsertMenu(nIndex++, MF_STRING | MF_BYPOSITION, nID++, text);
    }
    if (nID == nFirstID) {
        // No names: the original item comes back, greyed.
        pMenu->InsertMenu(nIndex, MF_STRING | MF_BYPOSITION | MF_GRAYED, nFirstID, m_strOriginal);
        ++nIndex;
    }
    // The menu's update goes on after the last item put in.
    pCmdUI->m_nIndex = nIndex - 1;
    pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = TRUE;
}
