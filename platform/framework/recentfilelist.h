// The recent-file list: the last files opened, most recent first, kept in a section of the
// application's profile as entries "File1", "File2" ... In a menu it takes the place of the
// item of its first command: one item per name, "&1 name", "&2 name" ..., or that item greyed
// while the list is empty.
#pragma once

#include "platform/framework/cstring.h"

#include <vector>

class CCmdUI;

class CRecentFileList {
public:
    CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize);

    int GetSize() const { return static_cast<int>(m_arrNames.size()); }
    const CString& operator[](int nIndex) const { return m_arrNames[static_cast<size_t>(nIndex)]; }
    // Puts the path first; a path already in the list (compared without case) moves there.
    virtual void Add(LPCSTR lpszPathName);
    virtual void Remove(int nIndex);
    virtual void ReadList();
    virtual void WriteList();
    // The update of the first command's menu item: puts the names into the menu in its place.
    virtual void UpdateMenu(CCmdUI* pCmdUI);
    // The name shown for entry nIndex: the file's name alone when it lies in lpszCurDir,
    // otherwise the path with middle folders left out beyond nMaxDispLen characters. FALSE for
    // an empty entry.
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCSTR lpszCurDir, int nCurDir,
                                int nMaxDispLen = kMaxDisplayLength) const;

    static constexpr int kMaxDisplayLength = 30;

    // The command id of the first entry (ID_FILE_MRU_FILE1 ...).
    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;

    virtual ~CRecentFileList() = default;

private:
    CString entryName(int nIndex) const;

    std::vector<CString> m_arrNames;
    // The text of the menu item the list replaces, shown again when the list is empty.
    CString m_strOriginal;
};
