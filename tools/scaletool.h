// CScaleTool: the page views' temporary tool that scales the active group's selection by one of
// the eight handles around it (1 top-left corner, then clockwise to 8 the left edge). It is
// pushed for one gesture: the press takes the handle under the point and shows the selection's
// rectangle as XOR feedback, each move shows the scaled rectangle, and the release applies the
// scale as one undo step (203) unless its creator records the step. ToolType 4 keeps the
// proportions on the corners, ToolType 5 when the proportional keys are held. A press on no
// handle changes nothing; Escape or a lost capture ends the gesture without a change.
//
//   scaletool.cpp
#pragma once

#include "foundation/worldrect.h"
#include "views/showtool.h"

class CScaleTool : public CShowTool {
public:
    // bProportionalRule: 0 for ToolType 4, 1 for ToolType 5.
    explicit CScaleTool(int bProportionalRule) : m_bProportionalRule(bProportionalRule) {}

    int OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnMouseMove(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnSetCursor(CShowView* pView) override;
    int OnKeyDown(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    int OnCaptureLost(CShowView* pView) override;

    // The scale of the point (world) with the key flags for the handle and bounds: the factors
    // and the anchor, or FALSE for no change (no handle, a zero factor, or both factors 1
    // outside the whole-number mode).
    static BOOL ComputeScale(const RECT& bounds, int nHandle, POINT press, POINT point, UINT nFlags,
                             int bProportionalRule, double* pSx, double* pSy, POINT* pAnchor);

private:
    void cancel(CShowView* pView);

    RECT m_bounds = {0, 0, 0, 0};    // world, the selection's rectangle at the press
    RECT m_lastFrame = {0, 0, 0, 0}; // device, the feedback drawn last
    int m_bDrawn = 0;
    int m_nHandle = 0;
    int m_bProportionalRule;
    int m_bEnding = 0;
};
