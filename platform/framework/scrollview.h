// CScrollView: a view larger than its window, scrolled with the window's scroll bars. The view
// states its total size in logical units of its mapping mode; OnPrepareDC moves the viewport
// origin by the scroll position, so OnDraw draws in document coordinates.
#pragma once

#include "platform/framework/view.h"

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    // "Use the default" for the page and line sizes: a tenth of the total for a page and a
    // tenth of a page for a line.
    static const SIZE sizeDefault;

    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    // The scroll position in logical units / in device units.
    CPoint GetScrollPosition() const;
    CPoint GetDeviceScrollPosition() const;
    // Scrolls to a logical position (clamped to the scrollable range).
    void ScrollToPosition(POINT pt);
    CSize GetTotalSize() const { return m_totalLog; }
    int GetMapMode() const { return m_nMapMode; }
    // Fills the part of the window right of and below the document.
    void FillOutsideRect(CDC* pDC, CBrush* pBrush);

    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);
    void OnPrepareDC(CDC* pDC) override;

protected:
    CScrollView() = default;

    // Shows, hides and sets the scroll bars for the client size and the total size.
    void UpdateBars();

    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // Scrolls by the system's wheel lines per notch, at most a page.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

    int m_nMapMode = 0;
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    BOOL m_bInsideUpdate = FALSE;
    // The part of a wheel notch not yet scrolled.
    int m_nWheelRest = 0;

    DECLARE_MESSAGE_MAP()

    // Shows or hides an own bar; enables or disables a shared bar control.
    void showBar(int nBar, BOOL bShow);

private:
    struct Bar {
        HWND hWnd;
        int nBar;
    };
    Bar bar(int nBar) const;
    int barPos(int nBar) const;
    void setBarPos(int nBar, int nPos);
    // The scroll position and range of one bar, in device units.
    int scrollLimit(int nBar) const;
};
