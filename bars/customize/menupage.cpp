// The menu page of the customisation sheet and its two trees.
#include "bars/customize/menupage.h"

#include "bars/commandregistry.h"
#include "bars/customize/menulabel.h"
#include "bars/uiappinfo.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/ddx.h"
#include "platform/framework/mdi.h"
#include "platform/framework/msgmap.h"
#include "platform/window/menu.h"

#include <cctype>
#include <string>

namespace {

// Commands of run-time lists: the first recent file and the first object verb lead a list;
// the rest of both lists and the window list never enter the tree.
constexpr UINT kFirstRecentFile = 57616;
constexpr UINT kLastRecentFile = 57631;
constexpr UINT kFirstVerb = 57872;
constexpr UINT kLastVerb = 57887;
constexpr UINT kFirstWindow = 65280;
// The buttons a maximised child window puts on the menu bar.
constexpr UINT kFrameButtons[] = {61472, 61536, 61728};
// The characters that Ctrl+C, Ctrl+V and Ctrl+X type.
constexpr UINT kCtrlC = 0x03;
constexpr UINT kCtrlV = 0x16;
constexpr UINT kCtrlX = 0x18;

bool IsCtrlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

UINT DefaultMenuResource()
{
    const UiAppInfoRecord* info = UiGetAppInfo();
    return info != nullptr ? info->menuResourceId : 0;
}

CString Trimmed(LPCSTR text)
{
    std::string value = text != nullptr ? text : "";
    size_t first = 0;
    while (first < value.size() && std::isspace(static_cast<unsigned char>(value[first])))
        ++first;
    size_t last = value.size();
    while (last > first && std::isspace(static_cast<unsigned char>(value[last - 1])))
        --last;
    return CString(value.substr(first, last - first).c_str());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// WMenuCommand

BOOL WMenuCommand::IncludeEntry(CString& menuText, CString& entryText, UINT)
{
    CString& text = entryText.IsEmpty() ? menuText : entryText;
    if ((GetMenuLabelFlags(text) & MENULABEL_MENU) == 0)
        return FALSE;
    StripMenuLabel(text, entryText.IsEmpty() ? STRIP_AMPERSANDS | STRIP_TAB : STRIP_TAB);
    return TRUE;
}

BEGIN_MESSAGE_MAP(WMenuCommand, WCommandTreeCtrl)
    ON_WM_CONTEXTMENU()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_COMMAND(ID_COPY, OnCopy)
END_MESSAGE_MAP()

void WMenuCommand::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    CMenu* popup = LoadContextPopup(menu);
    if (popup == nullptr)
        return;
    popup->DeleteMenu(ID_CUT, MF_BYCOMMAND);
    popup->DeleteMenu(ID_PASTE, MF_BYCOMMAND);
    HTREEITEM entry = ContextEntry(point);
    if (entry != nullptr && GetParentItem(entry) == nullptr) {
        // A menu or category node is not a command to copy.
        popup->DeleteMenu(ID_COPY, MF_BYCOMMAND);
        popup->DeleteMenu(0, MF_BYPOSITION);
    }
    m_contextItem = TrackContextMenu(popup, point);
}

void WMenuCommand::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    HTREEITEM selected = GetSelectedItem();
    if (m_page != nullptr && selected != nullptr && GetParentItem(selected) != nullptr)
        m_page->OnAdd();
    WCommandTreeCtrl::OnLButtonDblClk(nFlags, point);
}

void WMenuCommand::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == 'C' && IsCtrlHeld()) {
        m_contextItem = nullptr;
        OnCopy();
        return;
    }
    WCommandTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void WMenuCommand::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar != kCtrlC)
        WCommandTreeCtrl::OnChar(nChar, nRepCnt, nFlags);
}

void WMenuCommand::OnCopy()
{
    HTREEITEM item = m_contextItem != nullptr ? m_contextItem : GetSelectedItem();
    m_contextItem = nullptr;
    if (m_page != nullptr && item != nullptr && GetParentItem(item) != nullptr)
        m_page->CopyEntry(this, item);
}

// ---------------------------------------------------------------------------------------------
// WMenuTreeCtrl

BEGIN_MESSAGE_MAP(WMenuTreeCtrl, WCustomizeTreeCtrl)
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_DESTROY()
    ON_COMMAND(ID_CUT, OnCut)
    ON_COMMAND(ID_COPY, OnCopy)
    ON_COMMAND(ID_PASTE, OnPaste)
END_MESSAGE_MAP()

BOOL WMenuTreeCtrl::IsListCommand(UINT id) { return id == kFirstRecentFile || id == kFirstVerb; }

BOOL WMenuTreeCtrl::IsHiddenCommand(UINT id)
{
    return (id > kFirstRecentFile && id <= kLastRecentFile) || (id > kFirstVerb && id <= kLastVerb) ||
           id >= kFirstWindow;
}

DWORD_PTR WMenuTreeCtrl::NewRecord(int command, const std::string& text)
{
    const DWORD_PTR key = m_nextKey++;
    m_records[key] = MenuItemRecord{command, text};
    return key;
}

const MenuItemRecord* WMenuTreeCtrl::RecordOf(HTREEITEM item) const
{
    if (item == nullptr)
        return nullptr;
    auto found = m_records.find(GetItemData(item));
    return found != m_records.end() ? &found->second : nullptr;
}

void WMenuTreeCtrl::FreeRecords(HTREEITEM item)
{
    if (item == nullptr)
        return;
    m_records.erase(GetItemData(item));
    for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child))
        FreeRecords(child);
}

HTREEITEM WMenuTreeCtrl::InsertItemCopy(const TVITEM& item, HTREEITEM parent, HTREEITEM insertAfter, DWORD_PTR data)
{
    auto source = m_records.find(data != 0 ? data : static_cast<DWORD_PTR>(item.lParam));
    if (source == m_records.end())
        return WCustomizeTreeCtrl::InsertItemCopy(item, parent, insertAfter, data);
    const MenuItemRecord record = source->second;
    if (m_moving)
        m_records.erase(source);
    return WCustomizeTreeCtrl::InsertItemCopy(item, parent, insertAfter, NewRecord(record.command, record.text));
}

void WMenuTreeCtrl::ShowCut(HTREEITEM item, BOOL cut)
{
    const MenuItemRecord* record = RecordOf(item);
    if (record != nullptr && record->command > 0 && IsListCommand(static_cast<UINT>(record->command))) {
        const int image = cut ? TREEIMG_LIST_COMMAND_CUT : TREEIMG_LIST_COMMAND;
        SetItemImages(item, image, image);
    } else if (ItemHasChildren(item)) {
        SetItemImages(item, cut ? TREEIMG_MENU_CUT : TREEIMG_MENU, cut ? TREEIMG_MENU_OPEN_CUT : TREEIMG_MENU_OPEN);
    } else if (record != nullptr) {
        const int image = cut ? TREEIMG_COMMAND_CUT : TREEIMG_COMMAND;
        SetItemImages(item, image, image);
    } else {
        SetItemImages(item, TREEIMG_LINE, TREEIMG_LINE);
    }
}

void WMenuTreeCtrl::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    CMenu* popup = LoadContextPopup(menu);
    if (popup == nullptr || m_page == nullptr)
        return;
    HTREEITEM entry = ContextEntry(point);
    const BOOL noPaste = !m_page->CanPasteAt(entry);
    if (noPaste)
        popup->DeleteMenu(ID_PASTE, MF_BYCOMMAND);
    if (IsPlaceholder(entry)) {
        popup->DeleteMenu(ID_CUT, MF_BYCOMMAND);
        popup->DeleteMenu(ID_COPY, MF_BYCOMMAND);
        if (noPaste)
            popup->DeleteMenu(0, MF_BYPOSITION);
    }
    if (HTREEITEM shown = entry != nullptr ? entry : GetSelectedItem())
        EnsureVisible(shown);
    m_contextItem = TrackContextMenu(popup, point);
}

void WMenuTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    HTREEITEM selected = GetSelectedItem();
    if (m_page != nullptr && (nChar == VK_DELETE || IsCtrlHeld())) {
        m_contextItem = nullptr;
        switch (nChar) {
        case VK_DELETE:
            if (selected != nullptr && !IsPlaceholder(selected))
                m_page->OnRemove();
            return;
        case 'X':
            if (selected != nullptr && !IsPlaceholder(selected) && !m_page->IsCutPending())
                m_page->CutEntry(selected);
            return;
        case 'C':
            if (selected != nullptr && !IsPlaceholder(selected))
                m_page->CopyEntry(this, selected);
            return;
        case 'V':
            if (m_page->CanPasteAt(selected))
                m_page->PasteAt(selected);
            return;
        default: break;
        }
    }
    WCustomizeTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void WMenuTreeCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar != kCtrlC && nChar != kCtrlV && nChar != kCtrlX)
        WCustomizeTreeCtrl::OnChar(nChar, nRepCnt, nFlags);
}

void WMenuTreeCtrl::OnDestroy()
{
    FreeAllRecords();
    WCustomizeTreeCtrl::OnDestroy();
}

// The context menu's commands act on the entry under the mouse, or on the selected one.
void WMenuTreeCtrl::OnCut()
{
    HTREEITEM item = m_contextItem != nullptr ? m_contextItem : GetSelectedItem();
    m_contextItem = nullptr;
    if (m_page != nullptr && item != nullptr && !IsPlaceholder(item))
        m_page->CutEntry(item);
}

void WMenuTreeCtrl::OnCopy()
{
    HTREEITEM item = m_contextItem != nullptr ? m_contextItem : GetSelectedItem();
    m_contextItem = nullptr;
    if (m_page != nullptr && item != nullptr && !IsPlaceholder(item))
        m_page->CopyEntry(this, item);
}

void WMenuTreeCtrl::OnPaste()
{
    HTREEITEM target = m_contextItem != nullptr ? m_contextItem : GetSelectedItem();
    if (m_page != nullptr && m_page->CanPasteAt(target))
        m_page->PasteAt(target);
    m_contextItem = nullptr;
}

void WMenuTreeCtrl::BuildFromMenu(HMENU menu, HTREEITEM parent, BOOL skipFrameButtons)
{
    const CString separator = ResLoadString(kIdsMenuSeparator);
    const CString placeholder = ResLoadString(kIdsMenuPlaceholder);
    EnsureImages();
    const int count = menu != nullptr ? ::GetMenuItemCount(menu) : 0;
    if (count <= 0) {
        InsertItemAt(placeholder, parent, TVI_LAST, 0, TREEIMG_LINE, TREEIMG_LINE, 0);
        return;
    }
    char windowLabel[100] = "";
    ::GetMenuString(menu, kFirstWindow, windowLabel, sizeof windowLabel, MF_BYCOMMAND);
    for (int i = 0; i < count; ++i) {
        HMENU popup = ::GetSubMenu(menu, i);
        const UINT id = popup != nullptr ? 0 : ::GetMenuItemID(menu, i);
        char label[100] = "";
        ::GetMenuString(menu, static_cast<UINT>(i), label, sizeof label, MF_BYPOSITION);
        if (popup == nullptr && id == 0) {
            // A separator stays unless the window list (or nothing) follows it.
            char next[100] = "";
            if (i + 1 < count)
                ::GetMenuString(menu, static_cast<UINT>(i + 1), next, sizeof next, MF_BYPOSITION);
            if (std::string(next) != windowLabel)
                InsertItemAt(separator, parent, TVI_LAST, 0, TREEIMG_LINE, TREEIMG_LINE, 0);
            continue;
        }
        CString text(label);
        StripMenuLabel(text, STRIP_TAB);
        if (skipFrameButtons) {
            bool frameButton = text.IsEmpty();
            for (UINT button : kFrameButtons)
                frameButton = frameButton || id == button;
            if (frameButton)
                continue;
        }
        if (popup != nullptr) {
            HTREEITEM node = InsertItemAt(text, parent, TVI_LAST, 1, TREEIMG_MENU, TREEIMG_MENU_OPEN, 0);
            BuildFromMenu(popup, node, FALSE);
            continue;
        }
        if (IsHiddenCommand(id))
            continue;
        const int image = IsListCommand(id) ? TREEIMG_LIST_COMMAND : TREEIMG_COMMAND;
        InsertItemAt(text, parent, TVI_LAST, 0, image, image, NewRecord(static_cast<int>(id), std::string(text)));
    }
}

// ---------------------------------------------------------------------------------------------
// WMenuPage

IMPLEMENT_DYNAMIC(WMenuPage, WProdPage)

BEGIN_MESSAGE_MAP(WMenuPage, WProdPage)
    ON_NOTIFY(TVN_SELCHANGED, IDC_COMMANDS, OnCommandsSelChanged)
    ON_NOTIFY(TVN_SELCHANGED, IDC_MENU, OnMenuSelChanged)
    ON_NOTIFY(TVN_BEGINLABELEDIT, IDC_MENU, OnBeginLabelEdit)
    ON_NOTIFY(TVN_ENDLABELEDIT, IDC_MENU, OnEndLabelEdit)
END_MESSAGE_MAP()

WMenuPage::WMenuPage(const MenuConfigMenus& menus, WKeyboardManager* keyboard, WCommandRegistry* registry,
                     UINT defaultMenuId)
    : WProdPage(IDD, 0, nullptr, 0, 0), m_menus(menus), m_pKeyboard(keyboard), m_pRegistry(registry),
      m_defaultMenuId(defaultMenuId)
{
    m_commands.m_page = this;
    m_menu.m_page = this;
}

void WMenuPage::DoDataExchange(CDataExchange* pDX)
{
    WProdPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMMANDS, m_commands);
    DDX_Control(pDX, IDC_MENU, m_menu);
}

BOOL WMenuPage::OnInitDialog()
{
    WProdPage::OnInitDialog();
    CWaitCursor wait;
    m_commands.BuildFromMenu(m_pRegistry, DefaultMenuResource());
    CWnd* main = AfxGetMainWnd();
    HMENU bar = main != nullptr && main->m_hWnd != nullptr ? ::GetMenu(main->m_hWnd) : nullptr;
    BOOL maximised = FALSE;
    if (auto* frame = dynamic_cast<CMDIFrameWnd*>(main))
        frame->MDIGetActive(&maximised);
    m_menu.DeleteAllItems();
    m_menu.FreeAllRecords();
    m_menu.BuildFromMenu(bar, TVI_ROOT, maximised);
    m_menu.SelectItem(m_menu.GetRootItem());
    EnableItem(IDC_SEPARATOR, FALSE);
    EnableItem(IDC_ADD, FALSE);
    if (m_defaultMenuId == 0)
        EnableItem(IDC_RESET, FALSE);
    return TRUE;
}

BOOL WMenuPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam != 0 && (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == BN_DOUBLECLICKED)) {
        switch (LOWORD(wParam)) {
        case IDC_ADD: OnAdd(); return TRUE;
        case IDC_REMOVE: OnRemove(); return TRUE;
        case IDC_DOWN: OnMoveDown(); return TRUE;
        case IDC_UP: OnMoveUp(); return TRUE;
        case IDC_SEPARATOR: OnAddSeparator(); return TRUE;
        case IDC_NEW_MENU: OnAddMenu(); return TRUE;
        case IDC_RESET: OnResetMenu(); return TRUE;
        default: break;
        }
    }
    return WProdPage::OnCommand(wParam, lParam);
}

void WMenuPage::EnableItem(UINT id, BOOL enable)
{
    if (CWnd* item = GetDlgItem(id))
        item->EnableWindow(enable);
}

BOOL WMenuPage::CanRemove(HTREEITEM item) const
{
    if (item == nullptr)
        item = m_menu.GetSelectedItem();
    if (item == nullptr || m_menu.GetCount() == 1)
        return FALSE;
    const BOOL onlyTopLevel = m_menu.GetParentItem(item) == nullptr && m_menu.GetPrevSiblingItem(item) == nullptr &&
                              m_menu.GetNextSiblingItem(item) == nullptr;
    return !onlyTopLevel;
}

void WMenuPage::OnAdd()
{
    HTREEITEM source = m_commands.GetSelectedItem();
    HTREEITEM target = m_menu.GetSelectedItem();
    if (source == nullptr || m_commands.GetParentItem(source) == nullptr || target == nullptr)
        return;
    const DWORD_PTR data = m_commands.GetItemData(source);
    const int id = data == WCommandTreeCtrl::kCategoryItem ? -1 : static_cast<int>(data);
    CString text = m_commands.GetLabel(source);
    const BOOL list = id > 0 && WMenuTreeCtrl::IsListCommand(static_cast<UINT>(id));
    if (list)
        text = CString("<<") + text + ">>";
    const int image = list ? TREEIMG_LIST_COMMAND : TREEIMG_COMMAND;
    HTREEITEM made = m_menu.InsertRelative(1, text, m_menu.GetParentItem(target), target, image, image, 0,
                                           m_menu.NewRecord(id, std::string(text)));
    m_menu.SelectItem(made);
    m_modified = TRUE;
}

void WMenuPage::OnRemove()
{
    HTREEITEM item = m_menu.GetSelectedItem();
    if (item == nullptr || !CanRemove(item))
        return;
    if (m_menu.ItemHasChildren(item)) {
        const CString question =
            ResLoadString(IDS_REMOVE_BEFORE) + m_menu.GetLabel(item) + ResLoadString(IDS_REMOVE_AFTER);
        if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return;
    }
    HTREEITEM parent = m_menu.GetParentItem(item);
    HTREEITEM select = m_menu.GetNextSiblingItem(item) == nullptr ? m_menu.GetPrevSiblingItem(item) : nullptr;
    ForgetClipboardIn(item);
    m_menu.m_contextItem = nullptr;
    m_menu.FreeRecords(item);
    m_menu.DeleteItem(item);
    if (select != nullptr)
        m_menu.SelectItem(select);
    if (!CanRemove(nullptr))
        EnableItem(IDC_REMOVE, FALSE);
    PlaceholderIfEmpty(parent);
    m_modified = TRUE;
}

void WMenuPage::OnMoveDown()
{
    EnableItem(IDC_UP, TRUE);
    HTREEITEM item = m_menu.GetSelectedItem();
    if (item == nullptr)
        return;
    HTREEITEM next = m_menu.GetNextSiblingItem(item);
    if (next == nullptr) {
        EnableItem(IDC_DOWN, FALSE);
        return;
    }
    ForgetClipboardIn(item);
    m_menu.m_moving = TRUE;
    HTREEITEM moved = m_menu.MoveItem(item, next, m_menu.GetParentItem(item));
    m_menu.m_moving = FALSE;
    if (moved != nullptr) {
        m_menu.SelectItem(moved);
        m_modified = TRUE;
    }
}

void WMenuPage::OnMoveUp()
{
    EnableItem(IDC_DOWN, TRUE);
    HTREEITEM item = m_menu.GetSelectedItem();
    HTREEITEM previous = item != nullptr ? m_menu.GetPrevSiblingItem(item) : nullptr;
    if (previous == nullptr) {
        EnableItem(IDC_UP, FALSE);
        return;
    }
    HTREEITEM before = m_menu.GetPrevSiblingItem(previous);
    ForgetClipboardIn(item);
    m_menu.m_moving = TRUE;
    HTREEITEM moved = m_menu.MoveItem(item, before != nullptr ? before : TVI_FIRST, m_menu.GetParentItem(item));
    m_menu.m_moving = FALSE;
    if (moved != nullptr) {
        m_menu.SelectItem(moved);
        m_modified = TRUE;
    }
}

void WMenuPage::OnAddSeparator()
{
    HTREEITEM target = m_menu.GetSelectedItem();
    if (target == nullptr)
        return;
    HTREEITEM made = m_menu.InsertRelative(1, ResLoadString(kIdsMenuSeparator), m_menu.GetParentItem(target), target,
                                           TREEIMG_LINE, TREEIMG_LINE, 0, 0);
    m_menu.SelectItem(made);
    m_modified = TRUE;
}

void WMenuPage::OnAddMenu()
{
    HTREEITEM target = m_menu.GetSelectedItem();
    if (target == nullptr)
        return;
    HTREEITEM node = m_menu.InsertRelative(3, "", m_menu.GetParentItem(target), target, TREEIMG_MENU,
                                           TREEIMG_MENU_OPEN, 1, 0);
    if (node == nullptr)
        return;
    m_menu.InsertItemAt(ResLoadString(kIdsMenuPlaceholder), node, TVI_LAST, 0, TREEIMG_LINE, TREEIMG_LINE, 0);
    m_menu.SelectItem(node);
    EditWithDefaultName(node);
    m_modified = TRUE;
}

void WMenuPage::EditWithDefaultName(HTREEITEM item)
{
    m_menu.SetFocus();
    HWND edit = m_menu.EditLabel(item);
    if (edit == nullptr)
        return;
    ::SetWindowText(edit, ResLoadString(IDS_NEW_MENU));
    ::SendMessage(edit, EM_SETSEL, 0, -1);
    ::SendMessage(edit, EM_SCROLLCARET, 0, 0);
}

void WMenuPage::OnResetMenu()
{
    if (m_defaultMenuId == 0)
        return;
    CWaitCursor wait;
    m_menu.SetRedraw(FALSE);
    CMenu menu;
    const BOOL loaded = menu.LoadMenu(m_defaultMenuId);
    if (m_clipTree == &m_menu)
        EmptyClipboard();
    m_menu.m_contextItem = nullptr;
    m_menu.DeleteAllItems();
    m_menu.FreeAllRecords();
    m_menu.BuildFromMenu(loaded ? menu.GetSafeHmenu() : nullptr, TVI_ROOT, FALSE);
    m_menu.SelectItem(m_menu.GetRootItem());
    m_menu.SetRedraw(TRUE);
    m_menu.Invalidate();
    m_modified = TRUE;
}

void WMenuPage::OnCommandsSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    HTREEITEM item = m_commands.GetSelectedItem();
    CString description;
    m_commands.GetItemDescription(m_pRegistry, description, item);
    SetDlgItemText(IDC_DESCRIPTION, description);
    EnableItem(IDC_ADD, item != nullptr && m_commands.GetParentItem(item) != nullptr);
}

CString WMenuPage::MenuEntryDescription(HTREEITEM item) const
{
    const MenuItemRecord* record = m_menu.RecordOf(item);
    if (record == nullptr)
        return CString();
    if (m_pRegistry != nullptr) {
        std::string category;
        if (record->command == -1) {
            const char* found = m_pRegistry->FindCategoryOfItem(record->text.c_str());
            category = found != nullptr ? found : "";
        } else {
            m_pRegistry->LookupCommandId(static_cast<UINT>(record->command), category, FALSE);
        }
        std::string description;
        if (!category.empty() && m_pRegistry->GetItemDescription(category.c_str(), record->text.c_str(), description))
            return CString(description.c_str());
    }
    return record->command > 0 ? TreeCommandPrompt(static_cast<UINT>(record->command)) : CString();
}

void WMenuPage::OnMenuSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    HTREEITEM item = m_menu.GetSelectedItem();
    if (item == nullptr)
        return;
    m_menu.EnsureVisible(item);
    SetDlgItemText(IDC_DESCRIPTION, MenuEntryDescription(item));
    EnableItem(IDC_SEPARATOR, m_menu.GetParentItem(item) != nullptr);
    EnableItem(IDC_DOWN, m_menu.GetNextSiblingItem(item) != nullptr);
    EnableItem(IDC_UP, m_menu.GetPrevSiblingItem(item) != nullptr);
    EnableItem(IDC_REMOVE, !m_menu.IsPlaceholder(item) && CanRemove(item));
}

void WMenuPage::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    HTREEITEM item = info->item.hItem;
    HWND edit = m_menu.GetEditControl();
    if (edit != nullptr && CWnd::FromHandlePermanent(edit) == nullptr) {
        auto* treeEdit = new WTreeEdit;  // deletes itself with the edit window
        treeEdit->SubclassWindow(edit);
    }
    const CString label = m_menu.GetLabel(item);
    const MenuItemRecord* record = m_menu.RecordOf(item);
    const BOOL refused = m_menu.IsPlaceholder(item) || label == ResLoadString(kIdsMenuSeparator) ||
                         (record != nullptr && record->command > 0 &&
                          WMenuTreeCtrl::IsListCommand(static_cast<UINT>(record->command)));
    *pResult = refused;
}

void WMenuPage::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* info = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    if (info->item.pszText == nullptr)
        return;
    const CString text = Trimmed(info->item.pszText);
    if (!text.IsEmpty()) {
        m_menu.SetItemText(info->item.hItem, text);
        m_modified = TRUE;
        return;
    }
    AfxMessageBox(ResLoadString(IDS_EMPTY_LABEL), MB_OK);
    EditWithDefaultName(info->item.hItem);
}

void WMenuPage::CollectItems(HTREEITEM first, std::vector<MenuConfigItem>& items) const
{
    for (HTREEITEM item = first; item != nullptr; item = m_menu.GetNextSiblingItem(item)) {
        MenuConfigItem out;
        out.text = static_cast<LPCSTR>(m_menu.GetLabel(item));
        if (const MenuItemRecord* record = m_menu.RecordOf(item)) {
            const UINT id = static_cast<UINT>(record->command);
            if (record->command > 0 && WMenuTreeCtrl::IsListCommand(id)) {
                // A list entry is stored under its default label, which the program replaces.
                CMenu menu;
                CString label;
                if (menu.LoadMenu(DefaultMenuResource()))
                    menu.GetMenuString(id, label, MF_BYCOMMAND);
                StripMenuLabel(label, STRIP_TAB);
                out.text = static_cast<LPCSTR>(label.Left(99));
            }
            out.command = static_cast<uint32_t>(record->command);
            std::string category;
            if (m_pRegistry != nullptr && record->command == -1) {
                const char* found = m_pRegistry->FindCategoryOfItem(record->text.c_str());
                out.commandName = record->text;
                out.categoryName = found != nullptr ? found : "";
            } else if (m_pRegistry != nullptr && record->command > 0 &&
                       m_pRegistry->LookupCommandId(id, category, FALSE)) {
                std::string name;
                m_pRegistry->LookupCommandId(id, name, TRUE);
                out.command = kMenuConfigRuntimeCommand;
                out.commandName = name;
                out.categoryName = category;
            }
        }
        if (HTREEITEM child = m_menu.GetChildItem(item))
            CollectItems(child, out.children);
        items.push_back(std::move(out));
    }
}

// ---------------------------------------------------------------------------------------------
// The clipboard

void WMenuPage::PlaceholderIfEmpty(HTREEITEM parent)
{
    if (parent != nullptr && m_menu.GetChildItem(parent) == nullptr)
        m_menu.InsertItemAt(ResLoadString(kIdsMenuPlaceholder), parent, TVI_FIRST, 0, TREEIMG_LINE, TREEIMG_LINE, 0);
}

void WMenuPage::EndPendingCut()
{
    if (m_clipCut && m_clipItem != nullptr)
        m_menu.ShowCut(m_clipItem, FALSE);
    m_clipCut = FALSE;
}

void WMenuPage::EmptyClipboard()
{
    m_clipItem = nullptr;
    m_clipTree = nullptr;
    m_clipCut = FALSE;
}

void WMenuPage::ForgetClipboardIn(HTREEITEM item)
{
    // Moving copies the entries and deletes the originals, so the clipboard's handle would
    // name an entry that is gone.
    if (m_clipTree != &m_menu || m_clipItem == nullptr)
        return;
    if (m_clipItem == item || m_menu.IsAncestorOf(item, m_clipItem)) {
        EndPendingCut();
        EmptyClipboard();
    }
}

void WMenuPage::CopyEntry(WCustomizeTreeCtrl* tree, HTREEITEM item)
{
    EndPendingCut();
    m_clipItem = item;
    m_clipTree = tree;
}

void WMenuPage::CutEntry(HTREEITEM item)
{
    EndPendingCut();
    m_menu.ShowCut(item, TRUE);
    m_clipItem = item;
    m_clipTree = &m_menu;
    m_clipCut = TRUE;
}

BOOL WMenuPage::CanPasteAt(HTREEITEM target) const
{
    if (m_clipItem == nullptr || target == nullptr)
        return FALSE;
    return m_clipTree != &m_menu || !m_menu.IsAncestorOf(m_clipItem, target);
}

HTREEITEM WMenuPage::PasteMenu(HTREEITEM target)
{
    HTREEITEM clip = m_clipItem;
    const BOOL asFirstChild = target != clip && m_menu.IsExpanded(target);
    HTREEITEM parent = asFirstChild ? target : m_menu.GetParentItem(target);
    if (parent == nullptr)
        parent = TVI_ROOT;
    HTREEITEM after = asFirstChild ? TVI_FIRST : target;
    HTREEITEM made;
    if (m_clipCut) {
        m_menu.ShowCut(clip, FALSE);
        HTREEITEM former = m_menu.GetParentItem(clip);
        m_menu.m_moving = TRUE;
        made = m_menu.MoveItem(clip, after, parent);
        m_menu.m_moving = FALSE;
        PlaceholderIfEmpty(former);
    } else {
        made = m_menu.CopySubtree(clip, parent, after);
    }
    if (made != nullptr) {
        HTREEITEM beside = asFirstChild ? m_menu.GetNextSiblingItem(made) : m_menu.GetPrevSiblingItem(made);
        if (m_menu.IsPlaceholder(beside))
            m_menu.DeleteItem(beside);
    }
    return made;
}

void WMenuPage::PasteAt(HTREEITEM target)
{
    if (!CanPasteAt(target))
        return;
    HTREEITEM clip = m_clipItem;
    const BOOL fromMenu = m_clipTree == &m_menu;
    if (target == clip && m_clipCut) {
        m_menu.ShowCut(clip, FALSE);
        EmptyClipboard();
        return;
    }
    const CString text = m_clipTree->GetLabel(clip);
    HTREEITEM made;
    if (fromMenu && m_menu.ItemHasChildren(clip)) {
        made = PasteMenu(target);
    } else {
        int command = 0;
        DWORD_PTR data = 0;
        if (!fromMenu) {
            const DWORD_PTR source = m_commands.GetItemData(clip);
            command = source == WCommandTreeCtrl::kCategoryItem ? -1 : static_cast<int>(source);
            data = m_menu.NewRecord(command, std::string(text));
        } else if (const MenuItemRecord* record = m_menu.RecordOf(clip)) {
            command = record->command;
            data = m_menu.NewRecord(record->command, record->text);
        }
        // Paste keeps the text: no brackets around a run-time list command.
        int image = TREEIMG_COMMAND;
        if (command > 0 && WMenuTreeCtrl::IsListCommand(static_cast<UINT>(command)))
            image = TREEIMG_LIST_COMMAND;
        else if (text == ResLoadString(kIdsMenuSeparator))
            image = TREEIMG_LINE;
        made = m_menu.InsertRelative(1, text, m_menu.GetParentItem(target), target, image, image, 0, data);
        if (made != nullptr && m_clipCut) {
            HTREEITEM former = m_menu.GetParentItem(clip);
            m_menu.FreeRecords(clip);
            m_menu.DeleteItem(clip);
            PlaceholderIfEmpty(former);
        }
    }
    m_menu.m_contextItem = nullptr;
    if (made == nullptr)
        return;
    m_menu.SelectItem(made);
    m_modified = TRUE;
    if (m_clipCut)
        EmptyClipboard();
}

void WMenuPage::OnOK()
{
    if (!m_modified)
        return;
    CWaitCursor wait;
    std::vector<MenuConfigItem> items;
    CollectItems(m_menu.GetRootItem(), items);
    if (MenuConfigWrite(items))
        ApplyMenuConfiguration(m_menus, m_pKeyboard, m_pRegistry, 0);
    m_modified = FALSE;
}
