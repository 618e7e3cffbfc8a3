// CFrameDragTool: the page views' drop target for dragged frames. It draws the dragged
// selection's outline (an exclusive-or rectangle) where the pointer takes it, snapped as the
// view snaps moves, and turns the drop into one undo step: within the view a move of the
// selection or a pasted copy moved by the drag's offset; from another window a paste centred
// on the drop point. On a layout or master page every drag within the view moves, and drops from
// elsewhere paste nothing.
//
//   framedragtool.cpp
#pragma once

#include "tools/droptargettool.h"

class CFrameDragTool : public CDropTargetTool {
public:
    // The view's own drop target (tool type 3).
    CFrameDragTool() = default;
    // The inner target of the view's drag source: its press point and the selection's
    // rectangle (world).
    CFrameDragTool(POINT pressPoint, const RECT& selectionBounds);

    int EnterImpl(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                  POINT* pPoint) override;
    DWORD OverImpl(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                   POINT* pPoint) override;
    int RedirectLeave(CShowView* pView) override;
    int DelegatedLeave(CShowView* pView) override;
    int RedirectDrop(CShowView* pView, COleDataObject* pData, DWORD dwEffect,
                     POINT* pPoint) override;
    int DelegatedDrop(CShowView* pView, COleDataObject* pData, DWORD dwEffect,
                      POINT* pPoint) override;

    // The outline's current rectangle (world), for tests.
    RECT GetFeedbackRect() const { return m_feedback; }

private:
    // The pending transaction of the view's own drop: a move, or a paste and its move.
    CTransaction* makeMove(CShowView* pView, POINT offset);
    CTransaction* makeCopy(CShowView* pView, COleDataObject* pData, POINT offset);
    // Erases the outline when it shows.
    void eraseFeedback(CShowView* pView);

    RECT m_feedback = {0, 0, 0, 0};
    int32_t m_bForceMove = 0;
    RECT m_lastDrawn = {0, 0, 0, 0}; // device
    BOOL m_bShown = FALSE;
};
