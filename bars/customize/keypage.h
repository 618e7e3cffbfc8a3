// The keyboard page of the customisation sheet: the commands in a tree, the shortcuts of the
// selected one, a shortcut edit to type new ones, and Assign, Remove, Load, Save As and Reset.
// Every change is made in the keyboard manager's key list at once; OK saves the list (never
// over the default file: the user is asked for a new name or to drop the changes), rebuilds
// the accelerator table and the menus' shortcut texts; Cancel reloads the active file.
#pragma once

#include "bars/customize/keyassign.h"
#include "bars/customize/pagetrees.h"
#include "bars/customize/shortcutedit.h"
#include "bars/menuconfig.h"
#include "controls/prodpage.h"

class WCommandRegistry;
class WKeyboardManager;

class WKeyPage : public WProdPage {
    DECLARE_DYNAMIC(WKeyPage)
public:
    enum : UINT {
        IDD = 21712,
        IDC_TREE = 2006,
        IDC_HINT = 2010,
        IDC_TAKE_KEYS = 2011,
        IDC_LIST = 2012,
        IDC_LIST_LABEL = 2013,
        IDC_ASSIGNED_LABEL = 2014,
        IDC_ASSIGN = 2015,
        IDC_REMOVE = 2016,
        IDC_LOAD = 2017,
        IDC_SAVE_AS = 2018,
        IDC_RESET = 2019,
        IDC_DESCRIPTION = 2020,
        IDC_EDIT = 2022,
        IDC_FILE_TITLE = 2053,
        IDC_EDIT_LABEL = 2082,
    };
    enum : UINT {
        IDS_BEGINS_SHORTER = 21661,
        IDS_BEGINS_LONGER = 21678,
        IDS_RESERVED = 21679,
        IDS_NO_PROGRAM_DIR = 21681,
        IDS_FILTER = 21806,
        IDS_MODIFIER_ONLY = 21835,
        IDS_DROP_CHANGES = 21836,
    };

    // `menus` are the menus whose shortcut texts follow the key list after OK, Load and Reset.
    WKeyPage(const MenuConfigMenus& menus, WKeyboardManager* keyboard, WCommandRegistry* registry);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    WKeyCommandTree m_tree;
    CButton m_takeKeys;
    CListBox m_list;
    WShortcutEdit m_edit;

    // The button handlers, reachable for the sheet's tests.
    void OnAssign();
    void OnRemove();
    void OnResetKeys();
    // FALSE when the user cancelled the file dialog.
    BOOL OnSaveAs();
    void OnLoad();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCommandSelected(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeFocus(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    KeyCommandRef SelectedCommand() const;
    // Lists the selected command's shortcuts again.
    void RefreshSelection();
    void ShowFileTitle();
    void UpdateMenuTexts();
    BOOL NeedsSaveAs() const;
    // 1 when a new file was saved; 0 when the user chose to drop the changes.
    int ConfirmSaveAs();
    // The selected command's texts, id and menu-text flag.
    void NameForSelection(KeyRecord& record) const;
    void AssignNew(KeyRecord record, int lastOfCommand);
    void AssignReplacing(KeyRecord record, const KeyConflicts& conflicts);
    // Gives the record's run-time id back and removes it.
    void ReleaseAndRemove(int index);
    void SelectCommandInTree(const std::string& category, const std::string& command);
    void ShowMessage(UINT id);
    void AddListLine(const KeyRecord& record);
    void EnableItem(UINT id, BOOL enable);
    void Changed();

    MenuConfigMenus m_menus;
    WKeyboardManager* m_pKeyboard;
    WCommandRegistry* m_pRegistry;
    BOOL m_modified = FALSE;
    BOOL m_reverted = FALSE;
    HTREEITEM m_menuNode = nullptr;
};
