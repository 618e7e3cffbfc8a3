// The outline views' drag and drop. COutlineDragSourceTool (tool type 26) is pushed by the
// outline view on a press on its selection and drags the selected paragraphs, as text and as
// the slides they belong to; COutlineDropTool (tool type 27, and the source's inner target)
// hands every step of a drag over the outline to the view, which shows the feedback and
// performs the drop.
//
//   outlinedragtools.cpp
#pragma once

#include "tools/dragsourcetool.h"
#include "tools/droptargettool.h"

class COutlineView;

// The data of an outline drag: what the outline view offers for its selection.
class COutlineDataSource : public CFrameDataSource {
public:
    COutlineDataSource(COutlineView* pView, CShowDoc* pDocument);
    // Asks the view for its formats.
    void PrepareFormats();

private:
    COutlineView* m_pView;
};

class COutlineDragSourceTool : public CDragSourceTool {
public:
    COleDataSource* CreateDataSource(CShowView* pView) override;
    // A move to another window deletes the dragged paragraphs here.
    int DropCompleted(CShowView* pView, DWORD dwEffect) override;

protected:
    CDropTargetTool* CreateInnerTarget(CShowView* pView) override;
    // None: the view opens the step of its own drop only when the drop changes something, so
    // that a drop onto the dragged paragraphs leaves no empty step.
    void BeginOwnDropStep(CShowDoc* /*pDoc*/) override {}
};

class COutlineDropTool : public CDropTargetTool {
public:
    // The view's own target (a drag from another window).
    COutlineDropTool() = default;
    // The inner target of the outline's own drag.
    COutlineDropTool(POINT pressPoint, const RECT& dragBounds)
        : CDropTargetTool(pressPoint, dragBounds), m_bOwnDrag(1)
    {
    }

    // Whatever the outline takes goes to its slide group.
    CFrame* GetDestination(CShowView* pView, COleDataObject* pData) override;
    int EnterImpl(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                  POINT* pPoint) override;
    DWORD OverImpl(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                   POINT* pPoint) override;
    int LeaveImpl(CShowView* pView) override;
    int DropImpl(CShowView* pView, COleDataObject* pData, DWORD dwEffect, POINT* pPoint) override;

private:
    int32_t m_bOwnDrag = 0;
};
