// CFileDialog: the record filled from the constructor's arguments, and the parts of the result.
#include "platform/framework/filedialog.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog)
{
    m_pParentWnd = pParentWnd;
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof(m_szFileName);
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
    m_ofn.Flags = dwFlags;
    if (lpszDefExt != nullptr) {
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt.c_str();
    }
    if (lpszFileName != nullptr)
        std::strncpy(m_szFileName, lpszFileName, sizeof(m_szFileName) - 1);
    if (lpszFilter != nullptr) {
        // "Text (*.txt)|*.txt|All files|*.*||": each '|' ends a string.
        m_strFilter = lpszFilter;
        for (char& c : m_strFilter)
            if (c == '|')
                c = '\0';
        m_strFilter.push_back('\0');
        m_ofn.lpstrFilter = m_strFilter.c_str();
    }
}

INT_PTR CFileDialog::DoModal()
{
    m_ofn.hwndOwner = PreModal();
    BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    return bResult ? IDOK : IDCANCEL;
}

CString CFileDialog::GetFileName() const
{
    size_t length = std::strlen(m_ofn.lpstrFile);
    return CString(m_ofn.nFileOffset <= length ? m_ofn.lpstrFile + m_ofn.nFileOffset : "");
}

CString CFileDialog::GetFileExt() const
{
    size_t length = std::strlen(m_ofn.lpstrFile);
    return CString(m_ofn.nFileExtension > 0 && m_ofn.nFileExtension < length ? m_ofn.lpstrFile + m_ofn.nFileExtension
                                                                             : "");
}

CString CFileDialog::GetFileTitle() const
{
    std::string name = static_cast<LPCSTR>(GetFileName());
    size_t dot = name.find_last_of('.');
    return CString(dot == std::string::npos ? name.c_str() : name.substr(0, dot).c_str());
}
