// The menu page of the customisation sheet: on the left the commands that may go on menus, on
// the right a working copy of the main window's menu bar, which the user rearranges (add,
// remove, move, separators, new menus, renaming, cut, copy and paste of entries and whole
// menus, Reset to the default menu). OK writes the changed tree to the menu configuration file
// and rebuilds the frame's menus from it; Cancel writes nothing.
#pragma once

#include "bars/customize/customizetree.h"
#include "bars/menuconfig.h"
#include "controls/prodpage.h"

#include <map>
#include <string>
#include <vector>

class WCommandRegistry;
class WKeyboardManager;
class WMenuPage;

// What a command entry of the menu tree stands for: its command (-1 for an item of a registry
// category) and its label at the time the entry was made.
struct MenuItemRecord {
    int command = 0;
    std::string text;
};

// The commands offered for menus: the menus and entries marked for the menu page. A command
// can be copied to the page's clipboard (context menu or Ctrl+C) and added by a double click.
class WMenuCommand : public WCommandTreeCtrl {
public:
    BOOL IncludeEntry(CString& menuText, CString& entryText, UINT commandId) override;

    WMenuPage* m_page = nullptr;
    // The entry under the mouse when the context menu opened; the menu's command acts on it.
    HTREEITEM m_contextItem = nullptr;

protected:
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnCopy();
    DECLARE_MESSAGE_MAP()
};

// The menu being edited. Command entries carry a record (item data: its key, 0 for menu
// nodes, separators and placeholders); the tree owns the records.
class WMenuTreeCtrl : public WCustomizeTreeCtrl {
public:
    // The first entry of a run-time list (recent files, object verbs): shown in angle brackets
    // when added, never relabelled.
    static BOOL IsListCommand(UINT id);
    // Later run-time list entries and the window list: never in the tree.
    static BOOL IsHiddenCommand(UINT id);

    // Fills the tree under `parent` from the menu; with skipFrameButtons the buttons a
    // maximised child window puts on the menu bar are left out.
    void BuildFromMenu(HMENU menu, HTREEITEM parent, BOOL skipFrameButtons);
    // The record of the entry, or null.
    const MenuItemRecord* RecordOf(HTREEITEM item) const;
    DWORD_PTR NewRecord(int command, const std::string& text);
    // Frees the records of the entry and everything below it.
    void FreeRecords(HTREEITEM item);
    void FreeAllRecords() { m_records.clear(); }
    // Copies keep their own record; while moving, the source's record goes away with it.
    HTREEITEM InsertItemCopy(const TVITEM& item, HTREEITEM parent, HTREEITEM insertAfter, DWORD_PTR data) override;
    // Gives the entry its greyed images while it is cut, its normal ones otherwise.
    void ShowCut(HTREEITEM item, BOOL cut);

    BOOL m_moving = FALSE;
    WMenuPage* m_page = nullptr;
    // The entry under the mouse when the context menu opened; the menu's command acts on it.
    HTREEITEM m_contextItem = nullptr;

protected:
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnDestroy();
    void OnCut();
    void OnCopy();
    void OnPaste();
    DECLARE_MESSAGE_MAP()

private:
    std::map<DWORD_PTR, MenuItemRecord> m_records;
    DWORD_PTR m_nextKey = 1;
};

class WMenuPage : public WProdPage {
    DECLARE_DYNAMIC(WMenuPage)
public:
    enum : UINT {
        IDD = 21716,
        IDC_REMOVE = 21644,
        IDC_ADD = 21645,
        IDC_COMMANDS = 21646,
        IDC_MENU = 21647,
        IDC_DOWN = 21648,
        IDC_UP = 21649,
        IDC_SEPARATOR = 21650,
        IDC_NEW_MENU = 21651,
        IDC_RESET = 21652,
        IDC_DESCRIPTION = 21653,
    };
    enum : UINT {
        IDS_EMPTY_LABEL = 21561,
        IDS_REMOVE_BEFORE = 21755,
        IDS_REMOVE_AFTER = 21756,
        IDS_NEW_MENU = 21757,
    };

    // defaultMenuId: the menu Reset restores (0: no Reset).
    WMenuPage(const MenuConfigMenus& menus, WKeyboardManager* keyboard, WCommandRegistry* registry,
              UINT defaultMenuId);

    BOOL OnInitDialog() override;
    void OnOK() override;

    WMenuCommand m_commands;
    WMenuTreeCtrl m_menu;

    // The buttons, reachable for the sheet's tests.
    void OnAdd();
    void OnRemove();
    void OnMoveDown();
    void OnMoveUp();
    void OnAddSeparator();
    void OnAddMenu();
    void OnResetMenu();
    BOOL IsModified() const { return m_modified; }

    // The clipboard of the two trees: one entry, copied from either tree or cut from the menu
    // tree (a cut entry is greyed and moved by Paste).
    void CopyEntry(WCustomizeTreeCtrl* tree, HTREEITEM item);
    void CutEntry(HTREEITEM item);
    // Whether Paste may act on the target: the clipboard holds an entry and the target does not
    // lie inside it.
    BOOL CanPasteAt(HTREEITEM target) const;
    // Places the clipboard entry at the target; pasting a cut entry onto itself cancels the cut.
    void PasteAt(HTREEITEM target);
    HTREEITEM GetClipboardItem() const { return m_clipItem; }
    BOOL IsCutPending() const { return m_clipCut; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCommandsSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMenuSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CanRemove(HTREEITEM item) const;
    void EnableItem(UINT id, BOOL enable);
    // Starts a label edit on the entry holding the new-menu name, all of it selected.
    void EditWithDefaultName(HTREEITEM item);
    CString MenuEntryDescription(HTREEITEM item) const;
    // The tree as items of the menu configuration file.
    void CollectItems(HTREEITEM first, std::vector<MenuConfigItem>& items) const;
    // A menu left without entries gets the placeholder.
    void PlaceholderIfEmpty(HTREEITEM parent);
    // The cut entry gets its normal look back; the clipboard keeps it as a copy.
    void EndPendingCut();
    void EmptyClipboard();
    // Empties the clipboard when its entry lies in the menu tree at or below the item, which is
    // about to be deleted or moved.
    void ForgetClipboardIn(HTREEITEM item);
    HTREEITEM PasteMenu(HTREEITEM target);

    MenuConfigMenus m_menus;
    WKeyboardManager* m_pKeyboard;
    WCommandRegistry* m_pRegistry;
    UINT m_defaultMenuId;
    HTREEITEM m_clipItem = nullptr;
    WCustomizeTreeCtrl* m_clipTree = nullptr;
    BOOL m_clipCut = FALSE;
    BOOL m_modified = FALSE;
};
