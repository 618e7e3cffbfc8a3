// WToolBarsDialog: the list of the frame's tool bars with a check box for each bar's visibility.
// The user shows and hides bars, renames and deletes the bars made by the user, resets built-in
// bars to the items of their definitions, makes new bars, chooses one button size for all bars
// and can go on to the customisation sheet. Nothing but Reset changes a bar before OK; OK
// applies the collected changes in one pass. BarRunToolBarsDialog (barmodule.h) runs it.
#pragma once

#include "controls/proddialog.h"
#include "platform/framework/commonctrls.h"

#include <vector>

class WOrvexToolBar;

class WToolBarsDialog : public WProdDialog {
public:
    static constexpr UINT IDD = 21703;
    enum : UINT {
        IDC_LIST = 1000,
        IDC_NEW = 1001,
        IDC_SIZE_SMALL = 2036,
        IDC_SIZE_MEDIUM = 2037,
        IDC_SIZE_LARGE = 2038,
        IDC_DELETE = 2045,
        IDC_CUSTOMIZE = 53350,
    };
    // Strings of the resource library.
    enum : UINT {
        IDB_STATE_IMAGES = 21548,
        IDS_NEW_NAME = 21541,
        IDS_EMPTY_NAME = 21548,
        IDS_BUILT_IN_NAME = 21549,
        IDS_NAME_TAKEN_1 = 21554,
        IDS_NAME_TAKEN_2 = 21555,
        IDS_DELETE = 21556,
        IDS_RESET = 21557,
        IDS_RESET_ASK_1 = 21559,
        IDS_RESET_ASK_2 = 21560,
    };
    // State images of the list's items.
    enum : int { STATE_HIDE = 2, STATE_SHOW = 3 };

    WToolBarsDialog();
    ~WToolBarsDialog() override;

    // The frame whose bars are listed; set before DoModal.
    CFrameWnd* m_pFrame = nullptr;
    // Set by the Customize button.
    int m_customizeRequested = 0;

    CListCtrl m_list;
    CWnd m_sizeSmall, m_sizeMedium, m_sizeLarge;
    CWnd m_deleteButton;

    // The dialog's operations, public so that the program's tests can work the dialog as the
    // user does.
    void OnNew();
    void OnDeleteOrReset();
    void OnCustomize();
    void OnOK() override;
    // Toggles the check box of an item.
    void ToggleItem(int item);
    // The item that is selected, or -1.
    int SelectedItem() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }
    BOOL IsItemTicked(int item) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void FillList(BOOL setRadios);
    void FitColumn();
    void AppendItem(LPCSTR text, WOrvexToolBar* bar, BOOL ticked);
    void SelectItem(int item);
    // Restarts the label edit of an item (after a refused name).
    void EditAgain(int item);
    WOrvexToolBar* BarOf(int item) const;

    CImageList m_stateImages;
    std::vector<WOrvexToolBar*> m_pendingDeletes;
};
