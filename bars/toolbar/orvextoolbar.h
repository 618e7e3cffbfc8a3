// WOrvexToolBar: the program's own tool bar. A control bar that owns an ordered list of items
// (toolbaritem.h), lays them out in rows for three orientations (docked horizontally, docked
// vertically, floating), draws them double-buffered, routes the mouse and the keyboard to them
// and keeps them up to date through the framework's idle update. It docks and floats through the
// frame bases of barframe.h, is dragged between the sides in a modal loop of its own, and lets
// the user drag its items to reorder, copy or remove them (Alt held, or while customising).
//
// Sources: orvextoolbar.cpp (items, layout, painting, mouse, keyboard, update, context menu),
// bardock.cpp (dock state, bar drag, docking and floating), itemdrag.cpp (item drag and drop),
// bartips.cpp (tool tips and status help), flyoutbar.cpp (flyouts and press-and-slide).
#pragma once

#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/dragoutline.h"
#include "platform/framework/controlbar.h"

#include <climits>
#include <vector>

class CArchive;
class WToolBarItem;

// The command-update object the bars hand to update handlers: the framework's operations reach
// the item, and SetCommand tells a last-used flyout button which command to show. An update
// handler of such a button's id calls it through dynamic_cast<WToolBarCmdUI*>(pCmdUI).
class WToolBarCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(LPCSTR lpszText) override;
    void SetCommand(int id);

    WToolBarItem* m_pItem = nullptr;
};

class WOrvexToolBar : public CControlBar {
    DECLARE_DYNAMIC(WOrvexToolBar)
public:
    WOrvexToolBar() = default;
    ~WOrvexToolBar() override;

    // Bar styles: built-in and saved bars are made hidden, new visible user bars visible.
    static constexpr DWORD kStyleHidden = 0x40000080;
    static constexpr DWORD kStyleVisible = 0x50000080;
    // Timers: tool tips (the framework's) and the hold of a last-used flyout button.
    static constexpr UINT_PTR kHoldTimerId = 913;

    // Creates the window (class AfxControlBar, CS_DBLCLKS) in the frame, takes the bar id unless
    // another bar of the frame has it, joins the frame's bar list (flyouts do not) and takes its
    // owner from the list. FALSE when the window cannot be made.
    BOOL Create(CFrameWnd* frame, int barId, DWORD style, UINT windowId = kBarWindowId);

    // Items (orvextoolbar.cpp)
    void SetItems(const int* itemIds, int count);
    // Reads `count` items (an id, then the item's own state) from the archive and appends them;
    // stops at the first item whose state cannot be read.
    void LoadItems(CArchive& ar, int count);
    // Makes the item of `id` through the catalogue (an unknown id makes none), lets it read its
    // state when an archive is given (failure drops it), attaches it horizontally and inserts it
    // (a negative index counts as 0, one past the end appends).
    WToolBarItem* InsertItemById(int index, int id, CArchive* ar);
    // Takes an item made elsewhere into the list at the index (past the end: appended).
    void InsertItem(int index, WToolBarItem* item);
    // Removes the item from the list without deleting it.
    void DetachItem(WToolBarItem* item);
    void ClearItems();
    // Back to the definition's items (not for source-only bars or bars without a definition).
    BOOL ResetItems();
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    WToolBarItem* GetItem(int index) const;
    const std::vector<WToolBarItem*>& Items() const { return m_items; }

    // Layout (orvextoolbar.cpp)
    void SetSizeMode(int mode);
    void SetFloatWidth(int width);
    void RecalcSizes();
    CSize CalcSize(int state);
    void Layout(CRect& rect, BOOL apply, int state);
    void FitToHeight(CRect& rect);
    void FitToWidth(CRect& rect);
    CSize GetCellSize() const;
    // Gives every item the variant for the orientation.
    void SetHorizontal(BOOL horizontal, BOOL force);
    // Lays the items out in the client area (inset by 2) for the current state and repaints.
    void LayoutClient();

    // Look-ups
    WToolBarItem* ItemAt(CPoint point) const;
    int ItemIndex(const WToolBarItem* item) const;
    WToolBarItem* FindInsertionItem(CPoint point, BOOL& aboveRow) const;
    WToolBarItem* NextFocusItem(WToolBarItem* item, BOOL forward) const;

    // Capture of the mouse for one item
    void CaptureItem(WToolBarItem* item);
    WToolBarItem* CapturedItem() const { return m_capturedItem; }
    void ReleaseItemCapture();

    // The frame's ShowControlBar; an undelayed show also arranges the frame's bars.
    void ShowBar(BOOL show, BOOL delay);
    BOOL StartHoldTimer(WToolBarItem* item);
    BOOL StopHoldTimer();

    // The saved visibility, forced to 1 by the first zero-terminated list and then to 0 by the
    // second (barconfig.cpp).
    void OverrideVisibility(const int* visibleIds, const int* hiddenIds, int& visible) const;

    // Docking (bardock.cpp)
    int SetDockState(UINT dockBarId);
    void SavePlacement();
    void ToggleDocking();
    int DockHitTest();
    void DrawDragRect(BOOL erase);
    BOOL DragLoop();
    void AdjustForPalette(CRect& rect, UINT dockBarId);
    // The frame that holds the bar: its floating frame when it floats, else its docking frame.
    CFrameWnd* HoldingFrame() const;

    // Virtual operations of the bar drag, press tracking and item drag.
    virtual void StartDrag(int x, int y);
    virtual void StartItemDrag(int x, int y);
    virtual void StartPressTracking(UINT flags, int x, int y);
    virtual void PressTrackRelease(UINT flags, int x, int y);
    virtual void PressTrackMove(UINT flags, int x, int y);
    virtual void EndPressTracking();
    virtual BOOL PressTrackLoop();
    virtual void EndDrag();
    virtual void DragMove(int x, int y);
    virtual void CancelDrag();
    virtual void DropItem(int x, int y);
    virtual void ItemDragMove(int x, int y);
    virtual void EndItemDrag();
    virtual BOOL ItemDragLoop();
    virtual HCURSOR SetItemDragCursor(int x, int y);

    // Flyouts (flyoutbar.cpp): makes, fills, places and shows a flyout at the screen point.
    WFlyoutBar* CreateFlyout(WToolBarItem* opener, int x, int y, int flyoutBarId, BOOL horizontalOwner, int sizeMode,
                             LPCSTR caption, const std::vector<int>& itemIds);

    // Item drag helpers (itemdrag.cpp)
    void FindInsertionNeighbours(CPoint point, WToolBarItem*& before, WToolBarItem*& after) const;
    WToolBarItem* CopyItemInto(int index, WToolBarItem* item);
    void RemoveDraggedItem(WToolBarItem* item);
    void NudgeSeparator(BOOL forward, WToolBarItem* item);
    void SeparatorMarker(WToolBarItem* separator, CRect& rect) const;
    void RelayoutBar();

    // Tool tips (bartips.cpp)
    void TipFilter(UINT message, int x, int y);
    int TipCheckPoint(int x, int y, int& hit);
    void ShowTip(int x, int y, int hit);

    // Framework overrides
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;
    int OnToolHitTest(CPoint point, CRect* pRectHint) const override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Fields, in the order of the bar record where they are stored.
    int m_pressTracking = 0;
    int m_listedWhenVisible = 0;
    int m_barId = 0;
    int m_builtIn = 0;
    int m_sourceOnly = 0;
    int m_flyoutMode = 0;
    CFrameWnd* m_frame = nullptr;
    int m_sizeMode = 0;
    int m_floatWrapWidth = INT_MAX;
    CRect m_dockedRect{0, 0, 0, 0};
    CPoint m_floatPos{100, 100};
    int m_dockState = BAR_STATE_TOP;
    int m_prevDockState = BAR_STATE_FLOATING;
    CSize m_floatSize{300, 60};
    CSize m_horzSize{300, 30};
    CSize m_vertSize{30, 150};
    int m_visibleMemo = 1;
    int m_holdDelay = 250;

    // Saved layout, filled by the bar configuration file and used by the arrangement.
    UINT m_savedDockBarId = AFX_IDW_DOCKBAR_TOP;
    int m_savedPrevDockState = BAR_STATE_FLOATING;
    CRect m_savedDockedRect{0, kBarNoPosition, 0, 0};
    CPoint m_savedFloatPos{100, 100};

    // Bar drag state (also used by the item drag).
    int m_dragSticky = 0;
    CPoint m_dragStart;
    CPoint m_dragPoint;
    int m_forceFloat = 0;
    CRect m_horzDragRect, m_vertDragRect, m_floatDragRect;
    int m_dragging = 0;
    int m_dragSide = BAR_STATE_FLOATING;
    // The desktop's device context and the outline drawn last, while a drag runs.
    BarDesktopDC m_dragDC;

    // Item drag state.
    int m_copyMode = 0;
    int m_itemDragging = 0;
    WToolBarItem* m_dragItem = nullptr;
    CRect m_markerAfter{0, 0, 0, 0};
    CRect m_markerBefore{0, 0, 0, 0};

protected:
    // The window rectangle of the floating frame that would hold a client rectangle.
    CRect FloatingWindowRect(const CRect& client);
    // The item the mouse messages go to.
    WToolBarItem* MouseTarget(CPoint point) const;
    // The tool bar under a screen point (this bar or a flyout only, for press tracking).
    WOrvexToolBar* TrackTargetBar(CPoint screen, WToolBarItem*& item);

    int LayoutRow(int continueGroup, int& index, CRect& row, BOOL apply, int state);
    void DeleteItems();
    // Makes the item of `id` for an orientation with its partner id (0: the catalogue's).
    WToolBarItem* MakeItem(int id, int partnerId, BOOL horizontal);

    void PostNcDestroy() override;

    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnRButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);

    std::vector<WToolBarItem*> m_items;
    int m_holdTimerOn = 0;
    WToolBarItem* m_holdItem = nullptr;
    WToolBarItem* m_capturedItem = nullptr;
    HCURSOR m_dragPrevCursor = nullptr;

    DECLARE_MESSAGE_MAP()
};

// The tool-bar window at a screen point: from the window under it up through its parents (while
// they are child windows), the first with the tool-bar id that is a WOrvexToolBar.
WOrvexToolBar* BarAt(int x, int y);
// BarAt, else the first bar met probing 8, 16, 24 ... pixels left, then right, within the
// outline's horizontal extent.
WOrvexToolBar* BarNear(int x, int y, const CRect& outline);

// A flyout: the bar a flyout button opens, filled with the items of a bar definition.
class WFlyoutBar : public WOrvexToolBar {
    DECLARE_DYNAMIC(WFlyoutBar)
public:
    WFlyoutBar() { m_flyoutMode = 1; }

    // Tear-off: the source bar is shown where the flyout was dropped.
    void EndDrag() override;

    int m_sourceBarId = 0;

protected:
    void OnKillFocus(CWnd* pNewWnd);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnNcHitTest(CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd*, CPoint) {}

    DECLARE_MESSAGE_MAP()
};

// Closes the open flyout, if any (flyoutbar.cpp).
void CloseFlyout();
