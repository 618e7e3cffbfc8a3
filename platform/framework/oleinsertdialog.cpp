#include "platform/framework/oleinsertdialog.h"

#include "platform/framework/oleclientitem.h"
#include "platform/window/commdlg.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"

#include <algorithm>

namespace {

constexpr char kNoneRegistered[] = "No object types are registered on this computer.";

} // namespace

COleInsertDialog::COleInsertDialog(DWORD dwFlags, CWnd* pParentWnd) : m_dwFlags(dwFlags)
{
    m_pParentWnd = pParentWnd;
}

INT_PTR COleInsertDialog::DoModal()
{
    m_listed.clear();
    for (const CLSID& clsid : OleRegEnumInsertable())
        if (std::find(m_excluded.begin(), m_excluded.end(), clsid) == m_excluded.end())
            m_listed.push_back(clsid);
    platform::DlgTemplateWriter writer(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 250, 130,
                                       "Insert Object", "MS Sans Serif", 8);
    writer.Add("Button", "Create &New", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 10, 70, 10, IDC_CREATE_NEW);
    writer.Add("Button", "Create from &File", BS_AUTORADIOBUTTON, 7, 24, 70, 10, IDC_CREATE_FROM_FILE);
    writer.Add("Static", "Object &Type:", SS_LEFT, 84, 7, 100, 8, IDC_TYPE_LABEL);
    writer.Add("ListBox", "", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 84, 17, 100, 70, IDC_CLASS_LIST);
    writer.Add("Static", kNoneRegistered, SS_LEFT, 84, 90, 100, 20, IDC_NONE_REGISTERED);
    writer.Add("Static", "Fi&le:", SS_LEFT, 84, 7, 100, 8, IDC_FILE_LABEL);
    writer.Add("Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 84, 17, 100, 12, IDC_FILE);
    writer.Add("Button", "&Link", BS_AUTOCHECKBOX | WS_TABSTOP, 84, 34, 60, 10, IDC_LINK);
    writer.Add("Button", "OK", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 193, 7, 50, 14, IDOK);
    writer.Add("Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 193, 24, 50, 14, IDCANCEL);
    InitModalIndirect(writer.Get(), m_pParentWnd);
    return CDialog::DoModal();
}

BOOL COleInsertDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const CLSID& clsid : m_listed) {
        std::string type;
        OleRegGetUserType(clsid, USERCLASSTYPE_FULL, &type);
        ::SendDlgItemMessage(m_hWnd, IDC_CLASS_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.c_str()));
    }
    if (!m_listed.empty())
        ::SendDlgItemMessage(m_hWnd, IDC_CLASS_LIST, LB_SETCURSEL, 0, 0);
    const bool bFile = (m_dwFlags & IOF_SELECTCREATEFROMFILE) != 0;
    ::CheckDlgButton(m_hWnd, bFile ? IDC_CREATE_FROM_FILE : IDC_CREATE_NEW, BST_CHECKED);
    ::CheckDlgButton(m_hWnd, IDC_LINK, (m_dwFlags & IOF_CHECKLINK) ? BST_CHECKED : BST_UNCHECKED);
    showChoice();
    return TRUE;
}

void COleInsertDialog::showChoice()
{
    const bool bNew = ::IsDlgButtonChecked(m_hWnd, IDC_CREATE_NEW) == BST_CHECKED;
    for (int id : {IDC_TYPE_LABEL, IDC_CLASS_LIST})
        ::ShowWindow(::GetDlgItem(m_hWnd, id), bNew ? SW_SHOW : SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_NONE_REGISTERED), bNew && m_listed.empty() ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_FILE_LABEL, IDC_FILE, IDC_LINK})
        ::ShowWindow(::GetDlgItem(m_hWnd, id), bNew ? SW_HIDE : SW_SHOW);
}

BOOL COleInsertDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if ((id == IDC_CREATE_NEW || id == IDC_CREATE_FROM_FILE) && HIWORD(wParam) == BN_CLICKED) {
        showChoice();
        return TRUE;
    }
    if (id == IDC_CLASS_LIST && HIWORD(wParam) == LBN_DBLCLK) {
        OnOK();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void COleInsertDialog::OnOK()
{
    if (::IsDlgButtonChecked(m_hWnd, IDC_CREATE_NEW) == BST_CHECKED) {
        const LRESULT index = ::SendDlgItemMessage(m_hWnd, IDC_CLASS_LIST, LB_GETCURSEL, 0, 0);
        if (index < 0 || static_cast<size_t>(index) >= m_listed.size()) {
            ::MessageBeep(MB_ICONEXCLAMATION);
            return;
        }
        m_nSelection = createNewItem;
        m_clsid = m_listed[static_cast<size_t>(index)];
    } else {
        char path[MAX_PATH] = "";
        ::GetDlgItemText(m_hWnd, IDC_FILE, path, sizeof path);
        if (!path[0]) {
            ::MessageBeep(MB_ICONEXCLAMATION);
            return;
        }
        m_strPath = path;
        m_nSelection = ::IsDlgButtonChecked(m_hWnd, IDC_LINK) == BST_CHECKED ? linkToFile : insertFromFile;
    }
    CDialog::OnOK();
}

BOOL COleInsertDialog::CreateItem(COleClientItem* pItem) const
{
    if (!pItem)
        return FALSE;
    switch (m_nSelection) {
    case createNewItem:
        return pItem->CreateNewItem(m_clsid);
    case insertFromFile:
        return pItem->CreateFromFile(m_strPath.c_str());
    case linkToFile:
        return pItem->CreateLinkFromFile(m_strPath.c_str());
    default:
        return FALSE;
    }
}
