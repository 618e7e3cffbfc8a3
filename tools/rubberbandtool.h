// CRubberBandTool: the band a page view's temporary tools drag out. With selecting on, the frames
// inside the band join the selection on the release; without it the band only tracks and the
// tool below reads the rectangle from its press and the release. Escape takes the band away and
// ends the gesture of the tool below it without a result.
//
//   rubberbandtool.cpp
#pragma once

#include "views/showtool.h"

class CRubberBandTool : public CShowTool {
public:
    explicit CRubberBandTool(int bSelects) : m_bSelects(bSelects) {}

    int OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnMouseMove(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnSetCursor(CShowView* pView) override;
    int OnKeyDown(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    int OnCaptureLost(CShowView* pView) override;

private:
    void cancel(CShowView* pView);

    int m_bSelects;
    RECT m_lastBand = {0, 0, 0, 0}; // device, the band drawn last
    int m_bDrawn = 0;
    // Set once the gesture ends: releasing the capture then tells the view it lost it.
    int m_bEnding = 0;
};

// Draws a focus rectangle (an inversion) on the view: with bErase the last one first, then the
// world rectangle, when given, normalised in device units, which becomes the last one. 1, 0 for
// a null view.
int DrawFocusFeedback(RECT* pLast, CShowView* pView, const RECT* pWorld, int bErase);
