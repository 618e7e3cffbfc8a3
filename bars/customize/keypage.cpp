// The keyboard page of the customisation sheet.
#include "bars/customize/keypage.h"

#include "bars/commandregistry.h"
#include "bars/customize/menulabel.h"
#include "bars/keyboardmanager.h"
#include "bars/uiappinfo.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/ddx.h"
#include "platform/framework/filedialog.h"
#include "platform/framework/msgmap.h"
#include "platform/window/menu.h"

#include <cstring>
#include <string>

namespace {

// Pixels per character of the list's horizontal extent.
constexpr int kListCharWidth = 6;
// Characters of a tree label compared when the tree is searched for a command.
constexpr size_t kTreeTextCompared = 40;

std::string FieldText(const char (&field)[kKeyRecordTextSize])
{
    return std::string(field, strnlen(field, kKeyRecordTextSize));
}

UINT DefaultMenuId()
{
    const UiAppInfoRecord* info = UiGetAppInfo();
    return info != nullptr ? info->menuResourceId : 0;
}

// The default menu's label of the command carries an upper-case C after its tab.
BOOL HasMarkC(UINT commandId)
{
    if (commandId == 0)
        return FALSE;
    HMENU menu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(DefaultMenuId()));
    if (menu == nullptr)
        return FALSE;
    char label[256] = {};
    BOOL mark = FALSE;
    if (::GetMenuString(menu, commandId, label, sizeof label, MF_BYCOMMAND) > 0) {
        const char* tab = std::strchr(label, '\t');
        mark = tab != nullptr && std::strchr(tab, 'C') != nullptr;
    }
    ::DestroyMenu(menu);
    return mark;
}

} // namespace

IMPLEMENT_DYNAMIC(WKeyPage, WProdPage)

BEGIN_MESSAGE_MAP(WKeyPage, WProdPage)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnCommandSelected)
    ON_NOTIFY(NM_SETFOCUS, IDC_TREE, OnTreeFocus)
END_MESSAGE_MAP()

WKeyPage::WKeyPage(const MenuConfigMenus& menus, WKeyboardManager* keyboard, WCommandRegistry* registry)
    : WProdPage(IDD, 0, nullptr, 0, 0), m_menus(menus), m_pKeyboard(keyboard), m_pRegistry(registry)
{
    m_edit.SetManager(keyboard);
}

void WKeyPage::DoDataExchange(CDataExchange* pDX)
{
    WProdPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE, m_tree);
    DDX_Control(pDX, IDC_TAKE_KEYS, m_takeKeys);
    DDX_Control(pDX, IDC_LIST, m_list);
    DDX_Control(pDX, IDC_EDIT, m_edit);
}

BOOL WKeyPage::OnInitDialog()
{
    WProdPage::OnInitDialog();
    EnableItem(IDC_ASSIGN, FALSE);
    EnableItem(IDC_REMOVE, FALSE);
    EnableItem(IDC_EDIT, FALSE);
    EnableItem(IDC_ASSIGNED_LABEL, FALSE);
    ShowFileTitle();
    m_list.ResetContent();
    m_tree.SetOwner(this);
    m_tree.BuildFromMenu(m_pRegistry, DefaultMenuId());
    SetDlgItemText(IDC_HINT, "");
    return TRUE;
}

// The buttons answer a click and a double click alike; the list reports its focus.
BOOL WKeyPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (lParam != 0 && (code == BN_CLICKED || code == BN_DOUBLECLICKED)) {
        switch (id) {
        case IDC_ASSIGN: OnAssign(); return TRUE;
        case IDC_REMOVE: OnRemove(); return TRUE;
        case IDC_LOAD: OnLoad(); return TRUE;
        case IDC_SAVE_AS: OnSaveAs(); return TRUE;
        case IDC_RESET: OnResetKeys(); return TRUE;
        default: break;
        }
    }
    if (lParam != 0 && id == IDC_LIST && code == LBN_SETFOCUS) {
        EnableItem(IDC_REMOVE, m_list.GetCount() > 0);
        EnableItem(IDC_ASSIGN, FALSE);
        return TRUE;
    }
    return WProdPage::OnCommand(wParam, lParam);
}

void WKeyPage::OnContextMenu(CWnd* pWnd, CPoint point)
{
    if (pWnd != nullptr && m_tree.m_hWnd != nullptr && pWnd->m_hWnd == m_tree.m_hWnd) {
        m_tree.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_tree.m_hWnd), MAKELPARAM(point.x, point.y));
        return;
    }
    WProdPage::OnContextMenu(pWnd, point);
}

void WKeyPage::EnableItem(UINT id, BOOL enable)
{
    if (CWnd* item = GetDlgItem(id))
        item->EnableWindow(enable);
}

void WKeyPage::ShowMessage(UINT id) { AfxMessageBox(ResLoadString(id)); }

void WKeyPage::ShowFileTitle()
{
    if (m_pKeyboard != nullptr)
        SetDlgItemText(IDC_FILE_TITLE, m_pKeyboard->GetOpenFileTitle().c_str());
}

KeyCommandRef WKeyPage::SelectedCommand() const
{
    KeyCommandRef ref;
    HTREEITEM item = m_tree.GetSelectedItem();
    if (item == nullptr || m_menuNode == nullptr)
        return ref;
    const DWORD_PTR data = m_tree.GetItemData(item);
    if (data != WCommandTreeCtrl::kCategoryItem && static_cast<INT_PTR>(data) > 0)
        ref.id = static_cast<UINT>(data);
    // A category item is known by its texts.
    ref.category = static_cast<LPCSTR>(m_tree.GetLabel(m_menuNode));
    ref.command = static_cast<LPCSTR>(m_tree.GetLabel(item));
    return ref;
}

void WKeyPage::OnCommandSelected(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    RefreshSelection();
}

void WKeyPage::OnTreeFocus(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    m_edit.Clear();
    EnableItem(IDC_ASSIGN, FALSE);
    EnableItem(IDC_REMOVE, FALSE);
}

void WKeyPage::AddListLine(const KeyRecord& record)
{
    std::string text;
    m_pKeyboard->FormatKeyText(record, text);
    m_list.AddString(text.c_str());
    m_list.SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(text.size() * kListCharWidth));
}

void WKeyPage::RefreshSelection()
{
    if (m_pKeyboard == nullptr || m_pKeyboard->GetKeyList().empty() || m_list.m_hWnd == nullptr)
        return;
    HTREEITEM item = m_tree.GetSelectedItem();
    m_menuNode = item != nullptr ? m_tree.GetParentItem(item) : nullptr;
    m_list.ResetContent();
    CString description;
    m_tree.GetItemDescription(m_pRegistry, description, item);
    SetDlgItemText(IDC_DESCRIPTION, description);
    const BOOL command = m_menuNode != nullptr;
    EnableItem(IDC_EDIT, command);
    EnableItem(IDC_LIST, command);
    EnableItem(IDC_ASSIGNED_LABEL, command);
    if (!command)
        return;
    const KeyCommandRef ref = SelectedCommand();
    const KeyList& list = m_pKeyboard->GetKeyList();
    for (size_t i = 1; i < list.size(); ++i) {
        if (KeyRecordMatches(list[i], ref) && !KeyRecordIsEmpty(list[i]))
            AddListLine(list[i]);
    }
}

void WKeyPage::Changed()
{
    m_modified = TRUE;
    m_reverted = FALSE;
}

void WKeyPage::OnAssign()
{
    // Only a command (not a menu) takes shortcuts.
    if (m_pKeyboard == nullptr || m_pKeyboard->GetKeyList().empty() || m_edit.GetWindowTextLength() == 0 ||
        m_menuNode == nullptr)
        return;
    EnableItem(IDC_ASSIGN, FALSE);
    KeyRecord typed;
    m_edit.GetShortcut(typed);
    if (KeyRecordKeyCount(typed) == 0 || m_pKeyboard->IsReserved(typed)) {
        ShowMessage(KeyRecordKeyCount(typed) == 0 ? IDS_MODIFIER_ONLY : IDS_RESERVED);
        m_edit.Clear();
        m_edit.SetFocus();
        return;
    }
    const KeyConflicts conflicts = KeyFindConflicts(m_pKeyboard->GetKeyList(), typed, SelectedCommand());
    const BOOL take = m_takeKeys.GetCheck() == BST_CHECKED;
    if (!conflicts.found && !conflicts.longer) {
        Changed();
        AssignNew(typed, conflicts.lastOfCommand);
        return;
    }
    if (take) {
        Changed();
        if (!conflicts.longer) {
            AssignReplacing(typed, conflicts);
            return;
        }
        // The longer shortcuts are listed; whatever the answer, nothing is assigned.
        std::string text;
        for (size_t i = 1; i < m_pKeyboard->GetKeyList().size(); ++i) {
            const KeyRecord& record = m_pKeyboard->GetKeyList()[i];
            if (KeyRecordSameStart(record, typed, KeyRecordKeyCount(typed)))
                text += FieldText(record.category) + ", " + FieldText(record.command) + " \n";
        }
        AfxMessageBox(text.c_str(), MB_YESNO);
        return;
    }
    if (conflicts.longer || conflicts.shorter) {
        ShowMessage(conflicts.longer ? IDS_BEGINS_LONGER : IDS_BEGINS_SHORTER);
        m_edit.Clear();
        EnableItem(IDC_ASSIGN, TRUE);
    } else {
        // An equal shortcut: its command is named in the hint.
        SetDlgItemText(IDC_HINT, conflicts.command.c_str());
    }
    m_edit.SetFocus();
}

void WKeyPage::NameForSelection(KeyRecord& record) const
{
    const KeyCommandRef ref = SelectedCommand();
    KeyRecordSetText(record.category, ref.category.c_str());
    KeyRecordSetText(record.command, ref.command.c_str());
    UINT id = ref.id;
    if (id == 0 && m_pRegistry != nullptr && m_pRegistry->HasCategory(ref.category.c_str()))
        id = m_pRegistry->AcquireCommandId(ref.category.c_str(), ref.command.c_str());
    record.commandId = static_cast<uint16_t>(id);
    record.menuTextFlag = HasMarkC(ref.id) ? 1 : 0;
}

void WKeyPage::AssignNew(KeyRecord record, int lastOfCommand)
{
    NameForSelection(record);
    KeyAssignNew(m_pKeyboard->GetKeyList(), record, lastOfCommand);
    AddListLine(record);
    m_edit.Clear();
    m_tree.SetFocus();
}

void WKeyPage::AssignReplacing(KeyRecord record, const KeyConflicts& conflicts)
{
    KeyList& list = m_pKeyboard->GetKeyList();
    if (conflicts.lastOfCommand < 0) {
        NameForSelection(record);
    } else {
        const KeyRecord& own = list[static_cast<size_t>(conflicts.lastOfCommand)];
        std::memcpy(record.category, own.category, sizeof record.category);
        std::memcpy(record.command, own.command, sizeof record.command);
        record.menuTextFlag = own.menuTextFlag;
        record.commandId = own.commandId;
        const std::string category = FieldText(own.category);
        if (record.commandId == 0 && m_pRegistry != nullptr && m_pRegistry->HasCategory(category.c_str()))
            record.commandId = static_cast<uint16_t>(
                m_pRegistry->AcquireCommandId(category.c_str(), FieldText(own.command).c_str()));
    }
    const int placed = KeyAssignNew(list, record, conflicts.lastOfCommand);
    // The keys leave the command that had them, so that no two commands share a shortcut.
    int replace = conflicts.replace;
    if (placed <= replace && placed != conflicts.lastOfCommand)
        ++replace;
    const bool ownRecord = KeyRecordMatches(list[static_cast<size_t>(replace)], SelectedCommand());
    ReleaseAndRemove(replace);
    if (!ownRecord)
        AddListLine(record);
    m_edit.Clear();
    SelectCommandInTree(conflicts.category, conflicts.command);
    m_edit.SetFocus();
}

void WKeyPage::ReleaseAndRemove(int index)
{
    KeyList& list = m_pKeyboard->GetKeyList();
    if (index < 1 || index >= static_cast<int>(list.size()))
        return;
    KeyRecord& record = list[static_cast<size_t>(index)];
    if (m_pRegistry != nullptr && record.commandId != 0 && m_pRegistry->HasCategory(FieldText(record.category).c_str()))
        m_pRegistry->ReleaseCommandId(record.commandId);
    record.commandId = 0;
    list.erase(list.begin() + index);
}

void WKeyPage::SelectCommandInTree(const std::string& category, const std::string& command)
{
    const std::string wanted = command.substr(0, kTreeTextCompared);
    HTREEITEM expandedBefore = nullptr;
    int nodes = 0;
    for (HTREEITEM item = m_tree.GetFirstVisibleItem(); item != nullptr; item = m_tree.GetNextVisibleItem(item)) {
        HTREEITEM parent = m_tree.GetParentItem(item);
        if (parent == nullptr) {
            m_tree.Expand(item, TVE_EXPAND);
            if (++nodes >= 3 && expandedBefore != nullptr)
                m_tree.Expand(expandedBefore, TVE_COLLAPSE);
            expandedBefore = item;
            continue;
        }
        const std::string label(static_cast<LPCSTR>(m_tree.GetLabel(item)));
        if (label.substr(0, kTreeTextCompared) == wanted &&
            std::string(static_cast<LPCSTR>(m_tree.GetLabel(parent))) == category) {
            m_tree.SelectItem(item);
            return;
        }
    }
}

void WKeyPage::OnRemove()
{
    const int line = m_list.GetCurSel();
    if (m_pKeyboard == nullptr || line < 0)
        return;
    const KeyCommandRef ref = SelectedCommand();
    const KeyList& list = m_pKeyboard->GetKeyList();
    int first = -1;
    for (size_t i = 1; i < list.size() && first < 0; ++i) {
        if (KeyRecordMatches(list[i], ref))
            first = static_cast<int>(i);
    }
    if (first < 0)
        return;
    ReleaseAndRemove(first + line);
    m_list.DeleteString(static_cast<UINT>(line));
    m_edit.Clear();
    const int count = m_list.GetCount();
    if (line >= count && count > 0)
        m_list.SetCurSel(count - 1);
    else if (count > 0)
        m_list.SetCurSel(line);
    EnableItem(IDC_REMOVE, count > 0);
    SetDlgItemText(IDC_HINT, "");
    m_list.SetFocus();
    Changed();
}

BOOL WKeyPage::NeedsSaveAs() const
{
    return m_pKeyboard->GetOpenFileTitle() == m_pKeyboard->GetDefaultFileTitle() && !m_reverted;
}

int WKeyPage::ConfirmSaveAs()
{
    while (!OnSaveAs()) {
        if (AfxMessageBox(ResLoadString(IDS_DROP_CHANGES), MB_YESNO) == IDYES) {
            OnCancel();
            return 0;
        }
    }
    return 1;
}

BOOL WKeyPage::OnSaveAs()
{
    const std::string& dir = m_pKeyboard->GetProgramDir();
    if (dir.empty()) {
        ShowMessage(IDS_NO_PROGRAM_DIR);
        return FALSE;
    }
    const CString filter = ResLoadString(IDS_FILTER);
    CFileDialog dialog(FALSE, "acl", "*.acl", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    dialog.m_ofn.lpstrInitialDir = dir.c_str();
    if (dialog.DoModal() != IDOK)
        return FALSE;
    const CString path = dialog.GetPathName();
    m_pKeyboard->SaveToFile(path);
    ShowFileTitle();
    return TRUE;
}

void WKeyPage::OnLoad()
{
    if (m_modified) {
        m_modified = FALSE;
        ConfirmSaveAs();
        m_pKeyboard->LoadFile(nullptr);
        RefreshSelection();
    }
    const std::string& dir = m_pKeyboard->GetProgramDir();
    if (dir.empty()) {
        ShowMessage(IDS_NO_PROGRAM_DIR);
    } else {
        const CString filter = ResLoadString(IDS_FILTER);
        CFileDialog dialog(TRUE, "acl", "*.acl", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, this);
        dialog.m_ofn.lpstrInitialDir = dir.c_str();
        if (dialog.DoModal() == IDOK) {
            m_pKeyboard->LoadFile(dialog.GetPathName());
            UpdateMenuTexts();
        }
    }
    RefreshSelection();
    ShowFileTitle();
}

void WKeyPage::OnResetKeys()
{
    if (m_modified) {
        m_modified = FALSE;
        ConfirmSaveAs();
        RefreshSelection();
    }
    m_pKeyboard->RevertToDefault();
    m_reverted = TRUE;
    ShowFileTitle();
    RefreshSelection();
    UpdateMenuTexts();
}

void WKeyPage::OnOK()
{
    if (m_pKeyboard == nullptr)
        return;
    if (m_modified) {
        if (!(NeedsSaveAs() && ConfirmSaveAs() == 1))
            m_pKeyboard->SaveToFile(nullptr);
        m_pKeyboard->RebuildAcceleratorTable();
        UpdateMenuTexts();
        m_modified = FALSE;
    }
    m_pKeyboard->SaveActiveFileName();
}

void WKeyPage::OnCancel()
{
    if (m_pKeyboard == nullptr)
        return;
    m_modified = FALSE;
    m_pKeyboard->LoadFile(nullptr);
}

void WKeyPage::UpdateMenuTexts()
{
    m_pKeyboard->RebuildCommandMap();
    for (HMENU menu : {m_menus.documentMenu, m_menus.inPlaceMenu, m_menus.defaultMenu}) {
        if (menu != nullptr)
            UpdateShortcutTexts(menu, *m_pKeyboard);
    }
    m_pKeyboard->ClearCommandMap();
}
