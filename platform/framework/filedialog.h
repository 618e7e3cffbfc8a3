// CFileDialog: the framework object of the file open and save dialogs (GetOpenFileName and
// GetSaveFileName). The filter is given as pairs of a description and patterns separated by
// '|' and ended by "||"; a filter with NUL separators may be set in m_ofn.lpstrFilter directly.
#pragma once

#include "platform/framework/cdialog.h"
#include "platform/window/commdlg.h"

#include <string>

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);

    // IDOK with the name chosen, else IDCANCEL (also on an error: CommDlgExtendedError).
    INT_PTR DoModal() override;

    // The chosen file: its full path, its name, its extension, its name without extension.
    CString GetPathName() const { return CString(m_ofn.lpstrFile); }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

    OPENFILENAME m_ofn{};

protected:
    BOOL m_bOpenFileDialog;
    char m_szFileName[MAX_PATH] = {};
    char m_szFileTitle[64] = {};
    std::string m_strDefExt;
    std::string m_strFilter; // NUL-separated pairs
};
