// WTabSplitter: the small box between the sheet tabs and the horizontal scroll bar of a tab
// view. Dragging it shares the strip's width between the two: the tab view takes the x of the
// pointer over its client width as the tabs' share.
#pragma once

#include "platform/framework/wnd.h"

class WTabView;

class WTabSplitter : public CWnd {
public:
    enum : UINT {
        SPLITTER_CURSOR = 21586, // of the resource library; the arrow cursor when it is missing
    };

    explicit WTabSplitter(WTabView* pOwner);
    ~WTabSplitter() override;

    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);

protected:
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // Sets the owner's share from a point in this box's client coordinates.
    void shareAt(CPoint point);

    WTabView* m_owner; // not owned
    CPoint m_lastPoint{-1, -1}; // screen coordinates
    bool m_hasLastPoint = false;
};
