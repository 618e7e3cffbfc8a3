#include "dialogs/pastespecialdlg.h"

#include "platform/framework/msgmap.h"
#include "platform/window/clipboard.h"
#include "platform/window/controls.h"

IMPLEMENT_DYNAMIC(CPasteSpecialDialog, WDialog)

// clang-format off
BEGIN_MESSAGE_MAP(CPasteSpecialDialog, WDialog)
    ON_LBN_SELCHANGE(IDC_FORMAT_LIST, OnSelChange)
END_MESSAGE_MAP()
// clang-format on

CPasteSpecialDialog::CPasteSpecialDialog(CWnd* pParentWnd) : WDialog(IDD, pParentWnd) {}

void CPasteSpecialDialog::AddFormat(UINT nFormat, const CString& strListText,
                                    const CString& strResultText, int nSelectionType)
{
    if (nFormat == 0 || !::IsClipboardFormatAvailable(nFormat))
        return;
    for (const Entry& entry : m_entries)
        if (entry.nFormat == nFormat)
            return;
    m_entries.push_back(Entry{nFormat, strListText, strResultText, nSelectionType});
}

CString CPasteSpecialDialog::GetEntryText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetEntryCount())
        return CString();
    return m_entries[static_cast<size_t>(nIndex)].strList;
}

UINT CPasteSpecialDialog::GetSelectedFormat() const
{
    if (m_nSelected < 0 || m_nSelected >= GetEntryCount())
        return 0;
    return m_entries[static_cast<size_t>(m_nSelected)].nFormat;
}

int CPasteSpecialDialog::GetSelectionType() const
{
    if (m_nSelected < 0 || m_nSelected >= GetEntryCount())
        return SelectionPaste;
    return m_entries[static_cast<size_t>(m_nSelected)].nType;
}

BOOL CPasteSpecialDialog::OnInitDialog()
{
    WDialog::OnInitDialog();
    HWND hList = ::GetDlgItem(m_hWnd, IDC_FORMAT_LIST);
    for (const Entry& entry : m_entries)
        ::SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(entry.strList)));
    ::SendMessage(hList, LB_SETCURSEL, static_cast<WPARAM>(m_nSelected), 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), GetEntryCount() > 0);
    showResult();
    return TRUE;
}

void CPasteSpecialDialog::OnSelChange()
{
    const LRESULT nIndex = ::SendMessage(::GetDlgItem(m_hWnd, IDC_FORMAT_LIST), LB_GETCURSEL, 0, 0);
    if (nIndex >= 0 && nIndex < GetEntryCount())
        m_nSelected = static_cast<int>(nIndex);
    showResult();
}

void CPasteSpecialDialog::OnOK()
{
    OnSelChange();
    WDialog::OnOK();
}

void CPasteSpecialDialog::showResult()
{
    CString strResult;
    if (m_nSelected >= 0 && m_nSelected < GetEntryCount())
        strResult = m_entries[static_cast<size_t>(m_nSelected)].strResult;
    ::SetDlgItemText(m_hWnd, IDC_RESULT_TEXT, strResult);
}
