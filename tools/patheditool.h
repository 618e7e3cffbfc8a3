// CPathEditTool: the animation view's tool for the motion paths of animated frames. A path's
// nodes are the offset keys of the frame's animation, placed at the frame rectangle's top-left
// corner plus the key's offset. The tool picks nodes (a click or a rubber band; Shift fills
// the run between selected nodes, Ctrl toggles), drags the picked nodes, deletes them
// (Backspace, Delete) and draws a new path freehand. Every change is one undo step; Escape or
// a lost capture during a gesture leaves the document and the screen as they were.
//
//   patheditool.cpp
#pragma once

#include "document/anim/orientation.h"
#include "views/patheditmode.h"
#include "views/showtool.h"

#include <vector>

class CPathEditTool : public CShowTool, public CPathEditMode {
    DECLARE_DYNCREATE(CPathEditTool)
public:
    // Cursors of the resource library: drawing, and everything else.
    enum : UINT { CursorDraw = 387, CursorEdit = 388 };

    CPathEditTool() = default;
    ~CPathEditTool() override;

    int OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnMouseMove(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnSetCursor(CShowView* pView) override;
    // Escape ends a gesture without a change; Backspace and Delete remove the selected nodes.
    // Every key is taken, so the view never deletes frames while this tool is current.
    int OnKeyDown(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    int OnCaptureLost(CShowView* pView) override;
    // A single selected frame without animation starts the tool drawing its path.
    void Activate(CShowView* pView) override;
    void Deactivate(CShowView* /*pView*/) override {}

    int GetMode() const override { return m_nMode; }
    void SetMode(int nMode) override { m_nMode = nMode; }
    const std::vector<CFrame*>& GetEditedFrames() const { return m_edited; }

private:
    int pressNodes(CShowView* pView);
    int releaseNodes(CShowView* pView, POINT world);
    void pressStroke(CShowView* pView, POINT world);
    void addStrokePoint(CShowView* pView, POINT world);
    int finishStroke(CShowView* pView, POINT world);
    // Makes the stroke the path of the selection's first frame, one undo step.
    int createPathFromStroke(CShowView* pView);
    int removeSelectedNodes(CShowView* pView);
    // The node under the press point: a selected one first, else any, selecting it. *ppFrame
    // gets the frame and *pNew whether the selection of nodes was made anew.
    BOOL hitNodes(CShowView* pView, CFrame** ppFrame, BOOL* pNew);
    void keepOrientations(CShowView* pView);
    void restoreOrientations(CShowView* pView);
    // Moves the selected nodes of every edited frame by the offset, directly.
    void moveSelectedNodes(CShowView* pView, POINT delta);
    // The offset of a drag from the press to the world point.
    POINT dragOffset(POINT world) const;
    void clearEditedFrames();
    // The edited frames still in the view's selection (the others may be gone).
    std::vector<CFrame*> liveEditedFrames(CShowView* pView) const;
    // Ends a gesture without a change: nodes back, band and stroke gone, capture released.
    void abandon(CShowView* pView);
    void invalidatePath(CShowView* pView, CFrame* pFrame);

    POINT m_secondPoint = {0, 0}; // world: band corner, or the offset applied so far
    int m_bButtonDown = 0;
    int m_nMode = PickNodes;
    std::vector<CFrame*> m_edited;
    // The edited frames' orientations at the press of a node drag, put back before the drag
    // is recorded or abandoned.
    std::vector<WOrientation> m_pressed;
    std::vector<POINT> m_stroke; // world
    int m_bStroke = 0;
    RECT m_band = {0, 0, 0, 0}; // device, as last drawn
    int m_bBandShown = 0;
};
