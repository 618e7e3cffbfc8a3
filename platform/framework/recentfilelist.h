// The recent-file list: the last files opened, most recent first, kept in a section of the
// application's profile as entries "File1", "File2" ...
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

    // The command id of the first entry (ID_FILE_MRU_FILE1 ...).
    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;

    virtual ~CRecentFileList() = default;

private:
    CString entryName(int nIndex) const;

    std::vector<CString> m_arrNames;
};
