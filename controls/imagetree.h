// WImageTree: a tree control whose items carry three-state check boxes (unticked, ticked,
// partly ticked) as their state images. A parent item shows whether none, all or some of its
// children are ticked; ticking or unticking an item does the same to its whole subtree. The
// user toggles a box with the left button (the box looks pressed while the button is held on
// it, and toggles only when released there) or with the Space key on the caret item. After
// each toggle by the user the parent hears WM_COMMAND with code NOTIFY_TOGGLED.
//
// The object takes over an existing tree control (SubclassWindow, SubclassDlgItem or the flat
// entry points below) and loads its state images with LoadStateImages.
#pragma once

#include "platform/framework/commonctrls.h"

class WImageTree : public CTreeCtrl {
    DECLARE_DYNAMIC(WImageTree)
public:
    // Check values of an item.
    enum : int { CHECK_OFF = 0, CHECK_ON = 1, CHECK_MIXED = 2 };
    // The check-box pictures: unticked, ticked, partly ticked, then the same three pressed.
    enum : UINT { IDB_CHECK_BOXES = 21548 };
    static constexpr int kBoxWidth = 15;
    // Notification code of a toggle by the user (high word of WM_COMMAND's wParam).
    enum : WORD { NOTIFY_TOGGLED = 1 };

    WImageTree() = default;

    // Loads the check-box pictures of the current resource module as the tree's state image
    // list. FALSE when the bitmap is missing.
    BOOL LoadStateImages();
    // Inserts an item with check value nCheck (any value but CHECK_OFF and CHECK_ON gives the
    // item no box), then updates every ancestor from its children. The new item, or null.
    HTREEITEM InsertCheckItem(TVINSERTSTRUCT* pInsert, int nCheck);
    // The check value read from the item's state image: 1 or 4 unticked, 2 or 5 ticked,
    // anything else (no box too) partly ticked.
    int GetCheck(HTREEITEM hItem) const;
    // The item and its whole subtree get the check; then each ancestor follows its children.
    void SetCheck(HTREEITEM hItem, int nCheck);
    // Ticked becomes unticked; unticked and partly ticked become ticked.
    void Toggle(HTREEITEM hItem);
    // The item shows CHECK_MIXED when some children are ticked and some not (or any is
    // mixed), CHECK_ON when all are ticked, CHECK_OFF when none is; no children: unchanged.
    void UpdateFromChildren(HTREEITEM hItem);

    // Attached by ImageTreeAttach: the object deletes itself after its window.
    void SetAutoDelete(BOOL bAutoDelete) { m_bAutoDelete = bAutoDelete; }

protected:
    // Called after a toggle by the user, before the parent is told.
    virtual void OnUserToggled(HTREEITEM hItem, int nCheck);

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    // The state image becomes nCheck + 1, plus 3 when pressed; the item is redrawn.
    void showCheck(HTREEITEM hItem, int nCheck, BOOL bPressed);
    // TRUE when the point lies on an item's check box; with bSame only on the remembered
    // item's, otherwise the item hit is remembered.
    BOOL hitCheckBox(CPoint point, BOOL bSame);
    void pressBox(CPoint point);
    void toggleByUser();

    CImageList m_stateImages;
    BOOL m_bMousePressed = FALSE;
    BOOL m_bShownPressed = FALSE;
    BOOL m_bKeyPressed = FALSE;
    HTREEITEM m_hActive = nullptr;
    BOOL m_bAutoDelete = FALSE;
};

// Flat entry points by window and dialog item id; item id -1 names the window itself. They do
// nothing (result 0 or null) when the item is not a tree with an attached WImageTree.

// Attaches a self-deleting WImageTree to the tree and loads its pictures. 1, or 0 when the
// tree is missing, already attached or the pictures cannot be loaded.
int ImageTreeAttach(HWND hWnd, int nItemId);
// The check value of a tree item.
int ImageTreeGetCheck(HWND hWnd, int nItemId, HTREEITEM hItem);
// WImageTree::InsertCheckItem on the attached tree.
HTREEITEM ImageTreeInsertItem(HWND hWnd, int nItemId, TVINSERTSTRUCT* pInsert, int nCheck);
