// CDropTargetTool: the base of the tools that receive dragged frames and pages. A view pushes
// one (its CreateTool3) when a drag from another window enters it, and the tool pops itself on
// the leave or the drop. A view's own drag source holds one as its inner target and passes it
// the drag while the pointer is over the source view, then the outcome of the whole drag.
//
// Effects: a view that accepts drops proposes a link with the link keys held, a copy with the
// copy keys, else a move; nothing when there is no destination, the document cannot take the
// data there or the view accepts no drops. Each drop that changes the document hands its
// transaction to the document's frame clipboard, which records it as the drop's undo step
// (joined with the source's removal of a move between windows).
//
//   droptargettool.cpp
#pragma once

#include "views/showtool.h"

class CFrame;
class CTransaction;

class CDropTargetTool : public CShowTool {
public:
    // The view's own drop target: no press point, an empty drag rectangle.
    CDropTargetTool() = default;
    // The inner target of a drag source: the source's press point (world) and the dragged
    // selection's rectangle at the start (world).
    CDropTargetTool(POINT pressPoint, const RECT& dragBounds);
    ~CDropTargetTool() override;

    // The view's drag messages: enter, over and leave track; the leave and the drop pop the
    // tool (it must not be touched afterwards).
    DWORD OnDragEnter(CShowView* pView, COleDataObject* pData, DWORD dwKeyState, int x,
                      int y) override;
    DWORD OnDragOver(CShowView* pView, COleDataObject* pData, DWORD dwKeyState, int x,
                     int y) override;
    int OnDragLeave(CShowView* pView) override;
    int OnDrop(CShowView* pView, COleDataObject* pData, DWORD dwEffect, int x, int y) override;

    // The effect proposed at the point (device).
    virtual DWORD DecideEffect(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                               POINT* pPoint);
    // The group that receives the drop: the view's active page in the base.
    virtual CFrame* GetDestination(CShowView* pView, COleDataObject* pData);
    virtual int EnterImpl(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                          POINT* pPoint);
    virtual DWORD OverImpl(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                           POINT* pPoint);
    virtual int LeaveImpl(CShowView* pView);
    virtual int DropImpl(CShowView* pView, COleDataObject* pData, DWORD dwEffect, POINT* pPoint);

    // What the view's drag messages call: enter and over and leave pass on to the Impl
    // operations; the drop hands the pending transaction to the frame clipboard and drops.
    virtual DWORD RedirectEnter(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                                POINT* pPoint);
    virtual DWORD RedirectOver(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                               POINT* pPoint);
    virtual int RedirectLeave(CShowView* pView);
    virtual int RedirectDrop(CShowView* pView, COleDataObject* pData, DWORD dwEffect,
                             POINT* pPoint);

    // What a drag source calls while its drag is over its own view.
    virtual DWORD DelegatedEnter(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                                 POINT* pPoint);
    virtual DWORD DelegatedOver(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                                POINT* pPoint);
    virtual int DelegatedLeave(CShowView* pView);
    virtual int DelegatedDrop(CShowView* pView, COleDataObject* pData, DWORD dwEffect,
                              POINT* pPoint);

    // The end of the source's drag: cancelled, or completed with an effect; the AfterDrop
    // variants when the drop happened in the source view. The completions answer whether the
    // pending transaction (if any) was recorded.
    virtual int SourceCancelled(CShowView* pView);
    virtual int SourceCompleted(CShowView* pView);
    virtual int SourceCancelledAfterDrop(CShowView* pView);
    virtual int SourceCompletedAfterDrop(CShowView* pView);

    int IsTracking() const { return m_bTracking; }

protected:
    // Hands the pending transaction (none: nothing) to the frame clipboard of the view's
    // document as the drop's half of the step; pending is forgotten. 1 when recorded or when
    // nothing was pending.
    int CommitPending(CShowView* pView);

    RECT m_dragBounds = {0, 0, 0, 0};
    CTransaction* m_pPending = nullptr; // owned until the frame clipboard takes it
    int32_t m_bTracking = 0;
};
