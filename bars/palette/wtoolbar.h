// WToolBar: a bar built on the framework's own tool bar that remembers where it was docked and
// where it floated, docks and floats itself there, and replaces the framework's drag handling
// with a modal drag loop of its own: a press anywhere on the bar starts a drag whose outline
// snaps to the outer edges of the frame's dock bars; Ctrl forces floating; Esc or the right
// button cancels. The colour palette bar derives from it.
#pragma once

#include "bars/toolbar/dragoutline.h"
#include "controls/celbarowner.h"
#include "platform/framework/toolbar.h"

class WToolBar : public CToolBar, public WCelBarOwner {
    DECLARE_DYNAMIC(WToolBar)
public:
    WToolBar() = default;

    // Stores the frame and creates the framework tool bar.
    BOOL Create(CFrameWnd* frame, DWORD style, UINT windowId);
    BOOL IsFloating() const { return CControlBar::IsFloating(); }
    // The bar's window text; when floating also that of its floating frame.
    void SetTitle(LPCSTR text);
    // The frame holding the bar (its floating frame when floating) lays itself out again.
    void RecalcFrame(BOOL notify);

    // A non-zero id replaces the dock bar id and a given rectangle the docked rectangle; then
    // the frame docks the bar there.
    virtual void DockAt(UINT dockBarId, LPCRECT rect);
    virtual void FloatAgain(DWORD style);
    virtual void FloatAt(int x, int y, DWORD style);
    void StartBarDrag(int x, int y) override;
    virtual void EndDrag();
    virtual void DragMove(int x, int y);
    virtual void CancelDrag();
    virtual CSize CalcVertSize();
    virtual CSize CalcHorzSize();
    virtual CSize CalcFloatSize(BOOL horizontal);
    // Fits the bar's content to a floating client rectangle (measure only: nothing changes).
    virtual void FitFloatRect(CRect& rect, BOOL measureOnly);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // The dock bar id the drop would use: a side whose outer edge strip meets the square around
    // the pointer, else floating.
    UINT DockTarget();

    CFrameWnd* m_frame = nullptr;
    CPoint m_dragStart;
    CPoint m_dragPoint;
    int m_dragSticky = 0;
    int m_forceFloat = 0;
    CRect m_horzDragRect, m_vertDragRect, m_floatDragRect;
    int m_dragging = 0;
    UINT m_dragSide = AFX_IDW_DOCKBAR_FLOAT;
    CRect m_savedClip;
    UINT m_dockBarId = 0;
    CPoint m_floatPos{0, 0};
    CRect m_dockedRect{0, 0, 0, 0};
    int m_firstShowPending = 1;
    BarDesktopDC m_dragDC;

protected:
    BOOL DragLoop();
    void DrawOutline();

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnNcLButtonDown(UINT nHitTest, CPoint point);

    DECLARE_MESSAGE_MAP()
};
