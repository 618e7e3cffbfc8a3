// CTLineView: the timeline's pane of time bars. One bar per item from its start to its end on
// the right pane's scale, the entry and exit transitions as coloured parts of the bar with
// markers, and a red line at the current time. A bar is moved, its start or end edge dragged,
// or a transition marker dragged; the drag is shown while the mouse moves and becomes one undo
// step of the document on release (the right button or Escape abandons it). The pane carries
// the current time: the ruler and the tool bar's time field set it, it announces it to the
// document's views (hint 1009), and inside a slide it follows the time they announce.
#pragma once

#include "animation/timelineview.h"
#include "platform/framework/commonctrls.h"

class CTLineView;

// One drag of a bar, an edge or a marker. While it exists it holds the mouse capture.
class CTLDragTracker {
public:
    // Zones a hit test finds.
    enum HitCode : int {
        HitNone = 0,
        HitStart = 1,
        HitBar = 2,
        HitEnd = 3,
        HitEntryMarker = 4,
        HitStartBesideEntry = 5,
        HitExitMarker = 6,
        HitEndBesideExit = 7,
    };

    // The limits (client pixels, left and right used; a right of 0 or less is no limit) are
    // the tracker's.
    CTLDragTracker(CTLineView* pView, CFrame* pFrame, int nRow, int nCode, const RECT& rcHit, RECT* pLimits);
    ~CTLDragTracker();
    CTLDragTracker(const CTLDragTracker&) = delete;
    CTLDragTracker& operator=(const CTLDragTracker&) = delete;

    void Begin(CPoint point);
    // Moves the zone with the mouse within the limits and shows the preview.
    void Track(CPoint point);
    // Converts the zone to frames: with bCommit the document changes, else the preview.
    void Apply(int bCommit);
    void Deactivate() { m_bActive = FALSE; }
    BOOL IsActive() const { return m_bActive; }
    int GetCode() const { return m_nCode; }
    int GetRow() const { return m_nRow; }
    CFrame* GetFrame() const { return m_pFrame; }
    const RECT& GetHitRect() const { return m_rcHit; }

private:
    CTLineView* m_pView;
    CFrame* m_pFrame;
    int m_nRow;
    CPoint m_grab;
    RECT m_rcHit;
    RECT* m_pLimits;
    int m_nCode;
    BOOL m_bActive = FALSE;
    int m_nCursorKind = -1;
};

class CTLineView : public CTLRightPaneView {
    DECLARE_DYNCREATE(CTLineView)
public:
    HelpBase GetHelpBase() const override { return HelpBase{RUNTIME_CLASS(CTLineView), 432}; }
    // The cursor kinds a hit test leaves.
    enum : int { CursorNone = -1, CursorMarker = 0, CursorEdge = 2, CursorEdgeBesideTransition = 4 };

    CTLineView();
    ~CTLineView() override;

    int GetContentWidth() override { return m_nContentExtent; }
    int GetPageWidth() override;
    int GetLineWidth() override;
    CPoint GetScrollPosition() override;
    int SetItemEnd(int nRow, LONG nFrames, int bCommit) override;
    void ToggleLevel() override;
    void ZoomIn() override;
    void ZoomOut() override;

    void ComputeExtent();
    // The bar in (frames, pixels), with the preview of a drag.
    void GetItemRect(int nRow, RECT* pRect);
    // The zone under the client point in the row: a hit code, the zone in client pixels.
    int HitTest(CPoint point, int nRow, RECT* pOut);
    void ResetZoom();
    void RefreshRateDisplays();
    BOOL SetCurrentFrame(LONG nFrames);
    LONG GetCurrentFrame() const { return m_nCurrentFrame; }
    void InvalidateTimeLine(LONG nNew, LONG nOld);
    // The current time of the document's animation view, null without one.
    const WTime* FindAnimViewTime();
    void SetTimeFormat(int nFormat) { m_nTimeFormat = nFormat; }
    int GetTimeFormat() const { return m_nTimeFormat; }
    int GetCursorKind() const { return m_nCursorKind; }
    CTLDragTracker* GetTracker() const { return m_pTracker; }

    // What the tracker changes while it previews.
    RECT& PreviewRect() { return m_rcPreview; }
    LONG& PreviewTransitionLength() { return m_nPreviewTransition; }

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    LRESULT OnSetCurrentFrame(WPARAM wParam, LPARAM lParam);
    LRESULT OnRulerDragging(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()

private:
    void placeRuler(int cx);
    void abandonDrag();
    void clearDrag();
    void repaintRowAndBelow(int nRow);
    // Moves the current time to the frames: the ruler (unless it moved itself), the time field
    // and the document's views.
    BOOL moveCurrentFrame(LONG nFrames, BOOL bMoveRuler);
    // Shows a time another view has made current (the ruler, the time field and the red line),
    // without announcing it again.
    void followTime(const WTime& time);

    int m_nContentExtent = 0;
    int m_nContentHeight = 0;
    HCURSOR m_hEdgeCursor = nullptr;
    HCURSOR m_hMarkerCursor = nullptr;
    CImageList m_markers;
    CTLDragTracker* m_pTracker = nullptr; // owned
    RECT m_rcStart = {0, 0, 0, 0};
    RECT m_rcPreview = {0, 0, 0, 0};
    LONG m_nStartTransition = 0;
    LONG m_nPreviewTransition = 0;
    LONG m_nCurrentFrame = 0;
    LONG m_nPreviousFrame = -1;
    BOOL m_bHitMarker = FALSE;
    LONG m_nHitMarkerLength = 0;
    int m_nCursorKind = CursorNone;
    int m_nDragCode = 0;
    int m_nTimeFormat = 1;
};
