// CGuidelineDragTool: a guideline of a page view dragged with the mouse. The page views' select
// tool pushes it for a press on a guideline; the line follows the pointer as inverted feedback,
// and the release moves the guideline there, or removes it when the pointer left the view, as
// one undo step. Escape ends the drag with the guideline where it was.
//
//   guidelinedragtool.cpp
#pragma once

#include "views/showtool.h"

class CGuidelineDragTool : public CShowTool {
public:
    int OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnMouseMove(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnLButtonDblClk(CShowView* /*pView*/, UINT /*nFlags*/, POINT* /*pPoint*/) override
    {
        return 1;
    }
    int OnSetCursor(CShowView* pView) override;
    int OnKeyDown(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    int OnCaptureLost(CShowView* pView) override;

    // Inverts the lines across the view at the two world points (of the guideline's axis).
    void DrawFeedback(CShowView* pView, POINT a, POINT b);

    // The guideline under a world point of the view, horizontal first; FALSE when none.
    static BOOL FindGuidelineAt(CShowView* pView, POINT world, BOOL* pHorizontal,
                                LONG* pPosition);

private:
    // Removes the feedback and pops the tool without a change.
    void cancel(CShowView* pView);
    POINT lastWorld(CShowView* pView) const;

    POINT m_lastPoint = {0, 0}; // device
    int m_bHorizontal = 1;
    LONG m_nStartPosition = 0;
    POINT m_origin = {0, 0}; // world, the press
    int m_bActive = 0;
};
