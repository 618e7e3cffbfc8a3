// The tool-bar page of the customisation sheet: a tree of button groups (the menus marked for
// tool bars and the categories of the command registry) and a bar showing the selected group's
// buttons, from which the user drags buttons onto the program's bars or into empty space, where
// a new floating bar is made. While the page is visible the main window stays enabled and the
// bars are in customising mode, so buttons can also be moved between bars or dragged off them.
// Changes act on the live bars at once.
#pragma once

#include "bars/customize/pagetrees.h"
#include "bars/toolbar/orvextoolbar.h"
#include "controls/prodpage.h"

class WCommandRegistry;
class WToolPage;

// The page's button bar: only copied from, never dropped into, every button shown enabled.
class WOrvexDialogToolBar : public WOrvexToolBar {
public:
    WOrvexDialogToolBar();

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void StartItemDrag(int x, int y) override;
    void DropItem(int x, int y) override;
    HCURSOR SetItemDragCursor(int x, int y) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    WToolPage* m_pPage = nullptr;

private:
    // The sheet holding the page contains the screen point.
    BOOL InSheet(int x, int y) const;
};

class WToolPage : public WProdPage {
    DECLARE_DYNAMIC(WToolPage)
public:
    enum : UINT {
        IDD = 21713,
        IDC_TREE = 2005,
        IDC_DESCRIPTION = 2020,
        IDC_FRAME = 2041,
        IDC_CATEGORY_HINT = 2046,
        // The image rows and columns of a category item's buttons.
        CATEGORY_FIRST_ROW = 1022,
        CATEGORY_LAST_ROW = 1025,
        CATEGORY_COLUMNS = 10,
    };

    explicit WToolPage(WCommandRegistry* registry);

    BOOL OnInitDialog() override;

    WToolCommandTree m_tree;
    CStatic m_categoryHint;
    CStatic m_description;
    WOrvexDialogToolBar m_bar;
    WCommandRegistry* m_pRegistry;
    int m_firstPaintPending = 1;

    // Shows the buttons of the group selected in the tree.
    void FillFromSelection();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnWindowPosChanged(WINDOWPOS* pPos);
    void OnNcPaint();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Customising on: the main window enabled and the bars updated.
    void BeginCustomising();
    void EndCustomising();
    void FillFromMenu(const CString& menuName);
    void FillCategoryItem();
    // Lays the bar out inside its rectangle less 2 pixels a side and repaints it.
    void LayoutBar();
};
