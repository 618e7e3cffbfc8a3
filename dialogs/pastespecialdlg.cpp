#include "dialogs/pastespecialdlg.h"

#include "platform/framework/msgmap.h"
#include "platform/window/clipboard.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPasteSpecialDialog, WDialog)

// clang-format off
BEGIN_MESSAGE_MAP(CPasteSpecialDialog, WDialog)
    ON_LBN_SELCHANGE(IDC_FORMAT_LIST, OnSelChange)
    ON_BN_CLICKED(IDC_PASTE, OnPasteChoice)
    ON_BN_CLICKED(IDC_PASTE_LINK, OnPasteChoice)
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
    const bool bLinks = std::any_of(m_entries.begin(), m_entries.end(),
                                    [](const Entry& entry) { return entry.nType == SelectionLink; });
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PASTE_LINK), bLinks);
    // Without anything to paste but a link, the dialog opens on the link.
    const bool bOnlyLinks = bLinks && std::all_of(m_entries.begin(), m_entries.end(), [](const Entry& entry) {
                                return entry.nType == SelectionLink;
                            });
    ::CheckDlgButton(m_hWnd, bOnlyLinks ? IDC_PASTE_LINK : IDC_PASTE, BST_CHECKED);
    fillList(bOnlyLinks);
    return TRUE;
}

void CPasteSpecialDialog::fillList(bool bLinks)
{
    HWND hList = ::GetDlgItem(m_hWnd, IDC_FORMAT_LIST);
    ::SendMessage(hList, LB_RESETCONTENT, 0, 0);
    m_listed.clear();
    for (int i = 0; i < GetEntryCount(); ++i) {
        const Entry& entry = m_entries[static_cast<size_t>(i)];
        if ((entry.nType == SelectionLink) != bLinks)
            continue;
        m_listed.push_back(i);
        ::SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(entry.strList)));
    }
    m_nSelected = m_listed.empty() ? -1 : m_listed.front();
    ::SendMessage(hList, LB_SETCURSEL, m_listed.empty() ? static_cast<WPARAM>(-1) : 0, 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !m_listed.empty());
    showResult();
}

void CPasteSpecialDialog::OnPasteChoice()
{
    fillList(::IsDlgButtonChecked(m_hWnd, IDC_PASTE_LINK) == BST_CHECKED);
}

void CPasteSpecialDialog::OnSelChange()
{
    const LRESULT nIndex = ::SendMessage(::GetDlgItem(m_hWnd, IDC_FORMAT_LIST), LB_GETCURSEL, 0, 0);
    if (nIndex >= 0 && static_cast<size_t>(nIndex) < m_listed.size())
        m_nSelected = m_listed[static_cast<size_t>(nIndex)];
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
