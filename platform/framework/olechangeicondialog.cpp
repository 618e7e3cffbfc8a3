#include "platform/framework/olechangeicondialog.h"

#include "platform/framework/oleclientitem.h"
#include "platform/ole/embedding.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/resload.h"

#include <algorithm>

COleChangeIconDialog::COleChangeIconDialog(COleClientItem* pItem, CWnd* pParentWnd)
    : m_nCurrent(pItem ? pItem->GetIconId() : OleStandardIcons().front()), m_nIcon(m_nCurrent),
      m_strLabel(pItem ? pItem->GetIconLabel() : std::string())
{
    m_pParentWnd = pParentWnd;
}

const std::vector<std::string>& COleChangeIconDialog::IconNames()
{
    static const std::vector<std::string> names = {"Application", "Information", "Question",
                                                   "Warning",     "Stop",        "Emblem"};
    return names;
}

INT_PTR COleChangeIconDialog::DoModal()
{
    platform::DlgTemplateWriter writer(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 250, 130,
                                       "Change Icon", "MS Sans Serif", 8);
    writer.Add("Button", "&Current", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 10, 70, 10, IDC_CURRENT);
    writer.Add("Button", "&Default", BS_AUTORADIOBUTTON, 7, 24, 70, 10, IDC_DEFAULT);
    writer.Add("Button", "&From the list:", BS_AUTORADIOBUTTON, 7, 38, 70, 10, IDC_FROM_LIST);
    writer.Add("ListBox", "", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 7, 50, 90, 52,
               IDC_ICON_LIST);
    writer.Add("Static", "", SS_ICON, 120, 14, 20, 20, IDC_PREVIEW);
    writer.Add("Static", "&Label:", SS_LEFT, 7, 109, 30, 8, -1);
    writer.Add("Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 40, 107, 140, 12, IDC_LABEL);
    writer.Add("Button", "OK", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 193, 7, 50, 14, IDOK);
    writer.Add("Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 193, 24, 50, 14, IDCANCEL);
    InitModalIndirect(writer.Get(), m_pParentWnd);
    return CDialog::DoModal();
}

BOOL COleChangeIconDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const std::string& name : IconNames())
        ::SendDlgItemMessage(m_hWnd, IDC_ICON_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    const std::vector<WORD>& icons = OleStandardIcons();
    const auto at = std::find(icons.begin(), icons.end(), m_nCurrent);
    if (at != icons.end())
        ::SendDlgItemMessage(m_hWnd, IDC_ICON_LIST, LB_SETCURSEL, static_cast<WPARAM>(at - icons.begin()), 0);
    ::CheckDlgButton(m_hWnd, IDC_CURRENT, BST_CHECKED);
    ::SetDlgItemText(m_hWnd, IDC_LABEL, m_strLabel.c_str());
    showChoice();
    return TRUE;
}

WORD COleChangeIconDialog::chosenIcon() const
{
    if (::IsDlgButtonChecked(m_hWnd, IDC_CURRENT) == BST_CHECKED)
        return m_nCurrent;
    if (::IsDlgButtonChecked(m_hWnd, IDC_DEFAULT) == BST_CHECKED)
        return OleStandardIcons().front();
    const LRESULT index = ::SendDlgItemMessage(m_hWnd, IDC_ICON_LIST, LB_GETCURSEL, 0, 0);
    const std::vector<WORD>& icons = OleStandardIcons();
    return index >= 0 && static_cast<size_t>(index) < icons.size() ? icons[static_cast<size_t>(index)] : 0;
}

void COleChangeIconDialog::showChoice()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ICON_LIST), ::IsDlgButtonChecked(m_hWnd, IDC_FROM_LIST) == BST_CHECKED);
    const WORD nIcon = chosenIcon();
    HICON hIcon = nIcon ? LoadIcon(nullptr, MAKEINTRESOURCE(nIcon)) : nullptr;
    ::SendDlgItemMessage(m_hWnd, IDC_PREVIEW, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0);
}

BOOL COleChangeIconDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if ((id == IDC_CURRENT || id == IDC_DEFAULT || id == IDC_FROM_LIST) && HIWORD(wParam) == BN_CLICKED) {
        showChoice();
        return TRUE;
    }
    if (id == IDC_ICON_LIST && HIWORD(wParam) == LBN_SELCHANGE) {
        showChoice();
        return TRUE;
    }
    if (id == IDC_ICON_LIST && HIWORD(wParam) == LBN_DBLCLK) {
        OnOK();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void COleChangeIconDialog::OnOK()
{
    const WORD nIcon = chosenIcon();
    if (!nIcon) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    char label[256] = "";
    ::GetDlgItemText(m_hWnd, IDC_LABEL, label, sizeof label);
    m_nIcon = nIcon;
    m_strLabel = label;
    CDialog::OnOK();
}

BOOL COleChangeIconDialog::DoChangeIcon(COleClientItem* pItem) const
{
    return pItem && pItem->SetIcon(m_nIcon, m_strLabel.c_str());
}
