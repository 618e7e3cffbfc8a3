// CThumbnailView: the pages of one page group shown as a grid of small pictures with captions,
// the base of the sorter views. Cells of equal size follow from the screen width and the page
// format; the view scrolls vertically, answers which page lies under a point, and keeps the
// pictures up to date through the document's thumbnail generator while the program is idle.
//
// The view's render contexts map one world unit to one view pixel (y down), offset by the
// scroll position: every size and rectangle here is in view pixels.
#pragma once

#include "views/showview.h"

class CPageFormat;

class CThumbnailView : public CShowView {
    DECLARE_DYNCREATE(CThumbnailView)
public:
    // Item states of DrawItemFrame.
    enum ItemState { ItemSelected = 0, ItemNormal = 1, ItemDropTarget = 2 };
    // Hit test modes: 0 inside the grid only, 1 and 2 the nearest page, 3 none left of the grid.
    enum HitMode { HitInside = 0, HitNearest = 1, HitNearestRow = 2, HitRightOfLeft = 3 };

    CThumbnailView();

    // CShowView overrides.
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    // No page is active in a view of all the slides; its group is the slide group.
    CPageFrame* GetActivePage() override { return nullptr; }
    CGroupFrame* GetActiveGroup() override { return m_pPageGroup; }
    CFrame* FrameAtPoint(POINT pt, SIZE tolerance) override;
    CFrame* ItemAtPoint(POINT pt) override;
    BOOL GetObjectRect(CObject* pObject, LONG nHint, WorldRect* pRect) override;
    BOOL GetItemRect(CObject* pItem, LONG nHint, WorldRect* pRect) override;
    BOOL InvalidateItem(CObject* pItem, LONG nHint, BOOL bErase) override;
    BOOL InvalidateObject(CObject* pObject, LONG nHint, BOOL bErase) override;
    CShowTool* CreateTool2(int bDropStack) override;
    CShowTool* CreateTool3(int bDropStack) override;

    // Painting of the items.
    virtual BOOL DrawItemFrame(CRenderContext* pContext, int nIndex, ItemState nState);
    virtual BOOL DrawItemImage(CRenderContext* pContext, int nIndex);
    // The cross over a page left out of the show (its user mark 0). Explicit: drawn also when
    // the picture lies outside the visible area, gray when dark, else light gray; otherwise
    // gray for a selected page and light gray for another. TRUE when nothing needed drawing.
    virtual BOOL DrawExcludedMark(CRenderContext* pContext, int nIndex, BOOL bExplicit,
                                  BOOL bDark);
    virtual BOOL DrawItemCaption(CRenderContext* pContext, int nIndex);
    virtual BOOL DrawThumbnail(CRenderContext* pContext, int nIndex);
    // Sizes in view pixels.
    virtual SIZE GetCellSize();
    virtual SIZE GetItemSize();
    virtual SIZE GetImageSize();
    virtual SIZE GetCaptionSize();
    virtual SIZE GetMargin() { return SIZE{6, 6}; }
    virtual int GetGridLeft();
    virtual int GetImageBox();
    virtual int GetItemsPerRow();
    virtual CString GetLabelPrefix();
    virtual CPageFormat* GetPageFormat();

    // Configuration.
    BOOL SetPageGroup(CGroupFrame* pGroup);
    CGroupFrame* GetPageGroup() const { return m_pPageGroup; }
    BOOL SetShowTimings(BOOL bShow);
    BOOL GetShowTimings() const { return m_bShowTimings; }
    BOOL SetShowCaptions(BOOL bShow);
    BOOL SetItemsPerRow(int nCount);
    // Cells fill rows (the view scrolls vertically), else columns.
    BOOL GetRowFlow() const { return m_bRowFlow; }

    // Geometry.
    int GetPageCount() const;
    int IndexOfPage(const CFrame* pPage) const;
    CFrame* PageAt(int nIndex) const;
    int GetColumnCount();
    int GetRowCount();
    int GetTotalColumns();
    int GetTotalRows();
    RECT GetCellRect(int nIndex);
    RECT GetItemBox(int nIndex);
    RECT GetImageRect(int nIndex);
    RECT GetVisibleRect();
    int GetFirstVisibleIndex();
    int GetLastVisibleIndex();
    // TRUE when the cell of a valid index is not wholly inside the visible rectangle; FALSE for
    // an invalid index.
    BOOL IsItemHidden(int nIndex);
    CFrame* HitTest(POINT pt, HitMode nMode);
    void UpdateScrollSizes();

    // Paints every cell that meets the clip box; a context is made on the window for null.
    BOOL DrawItems(CRenderContext* pContext);
    // Repaints the frames of the visible selected pages in the selected or normal state.
    BOOL DrawVisibleItems(CRenderContext* pContext, BOOL bSelected);
    // Drop markers of a drag of pages (thumbnailviewdrop.cpp): DropOnPage shows the page's
    // frame as the drop target (on) or as it was (off); DropAfter and DropBefore draw an
    // exclusive-or line at the right or left edge of the page's cell, which a second drawing
    // removes. A context is made on the window for null. FALSE for another type or a page not
    // shown here.
    enum DropMarker { DropOnPage = 0, DropAfter = 1, DropBefore = 2 };
    BOOL DrawDropFeedback(CRenderContext* pContext, CFrame* pPage, int nType, BOOL bOn);

protected:
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnIdleUpdate(WPARAM wParam, LPARAM lParam);
    LRESULT OnGenerateNext(WPARAM wParam, LPARAM lParam);
    // A background or layout sorter lives in a collection dialog (its frame's parent): a
    // double click there applies the picked page as the dialog's import or apply does. Every
    // other thumbnail view hands the double click to its tool.
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    // In a dialog the arrow keys move the selection of pages, not the focus.
    UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

    // The client area with the scroll bars that are shown.
    SIZE trueClientSize();
    // Runs the thumbnail generator over the visible pages.
    void generateVisible();

    int m_nItemsPerRow = 4;
    BOOL m_bShowTimings = TRUE;
    BOOL m_bShowCaptions = TRUE;
    BOOL m_bRowFlow = TRUE;
    CGroupFrame* m_pPageGroup = nullptr; // the document's
};
