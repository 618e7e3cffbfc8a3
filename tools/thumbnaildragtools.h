// The thumbnail views' drag and drop of pages. CThumbnailDragSourceTool (tool type 24) takes
// every press on a page and drags the selected pages; CThumbnailDropTool (tool type 25, and
// the source's inner target) marks where dragged pages would go and places them: pages of the
// view's own kind are inserted into its group before the insertion position (a drag within the
// view reorders them), anything else is pasted onto the page under the pointer. As everywhere,
// a plain drag moves and a Control-drag copies, also into another presentation's sorter: a move
// there takes the pages out of the presentation they came from, in an undo step of its own.
//
//   thumbnaildragtools.cpp
#pragma once

#include "tools/dragsourcetool.h"
#include "tools/droptargettool.h"

class CFrame;
class CThumbnailView;

class CThumbnailDragSourceTool : public CDragSourceTool {
public:
    int DropCompleted(CShowView* pView, DWORD dwEffect) override;

protected:
    CDropTargetTool* CreateInnerTarget(CShowView* pView) override;
};

class CThumbnailDropTool : public CDropTargetTool {
public:
    CThumbnailDropTool() = default;
    CThumbnailDropTool(POINT pressPoint, const RECT& dragBounds)
        : CDropTargetTool(pressPoint, dragBounds)
    {
    }

    int EnterImpl(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                  POINT* pPoint) override;
    DWORD OverImpl(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                   POINT* pPoint) override;
    int LeaveImpl(CShowView* pView) override;
    CFrame* GetDestination(CShowView* pView, COleDataObject* pData) override;
    int RedirectDrop(CShowView* pView, COleDataObject* pData, DWORD dwEffect,
                     POINT* pPoint) override;
    int DelegatedDrop(CShowView* pView, COleDataObject* pData, DWORD dwEffect,
                      POINT* pPoint) override;

    // The page before which dropped or moved pages go; null: the end of the group. The pages
    // of a drag from this presentation (the selected ones) are never chosen.
    CFrame* GetInsertionPosition(CShowView* pView);

private:
    // The marked page and the kind of its marker (CThumbnailView::DropMarker); null: none.
    void setMarker(CThumbnailView* pView, CFrame* pPage, int nKind);
    void eraseMarker(CShowView* pView);

    CFrame* m_pPageMarker = nullptr;
    CFrame* m_pAfterMarker = nullptr;
    CFrame* m_pBeforeMarker = nullptr;
};
