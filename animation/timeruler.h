// CTimeRuler: a ruler of time above a view that scrolls in frames. It shows ticks and time
// labels, the limits of the span that matters (the outside looks like the background) and a
// current-time marker that the user drags; while it is dragged a red tracking line runs down
// the attached view, and on release the target hears of the new frame (WM_RULER_SET_FRAME).
//
// CTLRuler is the timeline's form: its ticks follow the bars pane's zoom (a major tick each
// second, minor ticks at each zoom step, a label every fourth tick) and its labels use the
// timeline's time formats.
#pragma once

#include "platform/framework/commonctrls.h"
#include "platform/framework/gdiobjects.h"
#include "platform/framework/wnd.h"

class CDC;
class CString;
class CTLRightPaneView;
class WTime;

class CTimeRuler : public CWnd {
    DECLARE_DYNCREATE(CTimeRuler)
public:
    // Images of the marker strip.
    enum : int { ImageStartLimit = 0, ImageEndLimit = 1, ImageCurrent = 2, ImageUnderCurrent = 3 };

    // With a rate of 0 and a label parameter p the rate is 10^p - 1.
    explicit CTimeRuler(int nRate = 18, int nLabelParam = 0);
    ~CTimeRuler() override;

    // The view whose scroll position the ruler follows and that shows the tracking line.
    void AttachView(CTLRightPaneView* pView) { m_pView = pView; }
    void SetTarget(CWnd* pTarget) { m_pTarget = pTarget; }
    void SetRate(int nRate) { m_nRate = nRate > 0 ? nRate : 1; }
    int GetRate() const { return m_nRate; }
    void SetLabelFormat(int nFormat) { m_nLabelFormat = nFormat; }
    int GetLabelFormat() const { return m_nLabelFormat; }
    double GetScale() const { return m_dFramesPerPixel; }
    int GetPosition() const { return m_nPosition; }
    int GetStartLimit() const { return m_nStartLimit; }
    int GetEndLimit() const { return m_nEndLimit; }
    int GetTickStep() const { return m_nTickStep; }

    // A new scale recomputes the ticks and repaints.
    void SetScale(double dFramesPerPixel);
    // Moves the current-time marker; returns 1.
    virtual int SetPosition(int nFrame);
    void SetPositionFromTime(const WTime& time);
    // -1 for no limit.
    void SetLimits(int nEnd, int nStart);

    virtual CPoint GetScrollPosition();
    virtual void PrepareMapping(CDC* pDC);
    // Client pixels to frames, frames to client pixels.
    int DeviceToLogical(int x);
    int LogicalToDevice(int nFrame);
    void InvalidateSpan(int nFrameA, int nFrameB);
    // Inverts the previous line and draws the new one down the attached view.
    virtual void DrawTrackLines(int x, int y, int xPrevious, int yPrevious);
    virtual void ComputeTicks();
    // The label of a frame count in the label format (an empty text for an unknown format).
    virtual void FormatLabel(CString& rText, int nFrames);

protected:
    BOOL HitMarker(CPoint point);
    // The frame, the limits and the markers, drawn by both rulers.
    void DrawFrameAndLimits(CDC& dc, const RECT& rcClient);
    void DrawMarkers(CDC& dc, const RECT& rcClient);
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    CFont* m_pSmallFont = nullptr; // owned
    CImageList m_markers;
    CTLRightPaneView* m_pView = nullptr;
    CWnd* m_pTarget = nullptr;
    int m_nRate = 18;
    int m_nLabelParam = 0;
    int m_nTickStep = 1;
    double m_dFramesPerPixel = 1.0;
    int m_nStartLimit = 0;
    int m_nEndLimit = -1;
    int m_nLabelCount = 0;
    int m_nPosition = 0;
    BOOL m_bCaptured = FALSE;
    BOOL m_bDragging = FALSE;
    CPoint m_scroll;
    CPoint m_previousLine{-1, -1};
    int m_nGrabOffset = 0;
    int m_nDragY = 0;
    int m_nLabelFormat = 1;
};

class CTLRuler : public CTimeRuler {
    DECLARE_DYNCREATE(CTLRuler)
public:
    explicit CTLRuler(int nRate = 18, int nLabelParam = 0);

    void SetView(CWnd* pTarget) { SetTarget(pTarget); }
    void SetZoom(double dFramesPerPixel, int nStepWidth, int nZoom);
    int GetZoom() const { return m_nZoom; }

    void ComputeTicks() override {}
    int SetPosition(int nFrame) override { return CTimeRuler::SetPosition(nFrame); }
    void FormatLabel(CString& rText, int nFrames) override;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    double m_dPixelsPerStep = 0.25;
    int m_nZoom = 4;
    int m_nStepWidth = 12;
};

// The timeline's small font (face string 21583, 6 by 6 pixels); the caller owns it, null when
// it cannot be made.
CFont* TLCreateSmallFont();
// Appends a time in one of the timeline's formats (0 to 3, any other the list's form).
void TLAppendTimeText(CString& rText, const WTime& time, int nFormat);
