#include "tools/droptargettool.h"

#include "document/frameclipboard.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "document/transaction.h"
#include "platform/framework/oledragdrop.h"
#include "views/showview.h"

CDropTargetTool::CDropTargetTool(POINT pressPoint, const RECT& dragBounds)
    : m_dragBounds(dragBounds)
{
    m_pressPoint = pressPoint;
    m_currentPoint = pressPoint;
}

CDropTargetTool::~CDropTargetTool()
{
    delete m_pPending;
}

// ---------------------------------------------------------------------------------------------
// The view's drag messages

DWORD CDropTargetTool::OnDragEnter(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                                   int x, int y)
{
    POINT pt{x, y};
    return RedirectEnter(pView, pData, dwKeyState, &pt);
}

DWORD CDropTargetTool::OnDragOver(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                                  int x, int y)
{
    POINT pt{x, y};
    return RedirectOver(pView, pData, dwKeyState, &pt);
}

int CDropTargetTool::OnDragLeave(CShowView* pView)
{
    RedirectLeave(pView);
    PopTool(pView);
    return 1;
}

int CDropTargetTool::OnDrop(CShowView* pView, COleDataObject* pData, DWORD dwEffect, int x,
                            int y)
{
    POINT pt{x, y};
    const int nResult = RedirectDrop(pView, pData, dwEffect, &pt);
    PopTool(pView);
    return nResult;
}

// ---------------------------------------------------------------------------------------------
// Effects and tracking

DWORD CDropTargetTool::DecideEffect(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                                    POINT* /*pPoint*/)
{
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    CFrame* pDestination = pView ? GetDestination(pView, pData) : nullptr;
    if (!pDoc || !pDestination || pDoc->CanPasteFrom(pData, pDestination) == 0)
        return DROPEFFECT_NONE;
    if (!pView->HasViewFlags(4))
        return DROPEFFECT_NONE;
    const ToolModifierMasks& masks = GetToolModifierMasks();
    const auto held = [dwKeyState](int32_t mask) {
        return (static_cast<int32_t>(dwKeyState) & mask) == mask;
    };
    if (held(masks.dropLinkMask))
        return DROPEFFECT_LINK;
    if (held(masks.dropCopyMask))
        return DROPEFFECT_COPY;
    return DROPEFFECT_MOVE;
}

CFrame* CDropTargetTool::GetDestination(CShowView* pView, COleDataObject* /*pData*/)
{
    return pView ? pView->GetActivePage() : nullptr;
}

int CDropTargetTool::EnterImpl(CShowView*, COleDataObject*, DWORD, POINT*)
{
    m_bTracking = 1;
    return 1;
}

DWORD CDropTargetTool::OverImpl(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                                POINT* pPoint)
{
    if (m_bTracking && pView) {
        m_currentPoint = *pPoint;
        pView->DPtoLP(&m_currentPoint);
    }
    return DecideEffect(pView, pData, dwKeyState, pPoint);
}

int CDropTargetTool::LeaveImpl(CShowView* /*pView*/)
{
    m_bTracking = 0;
    return 1;
}

int CDropTargetTool::DropImpl(CShowView* pView, COleDataObject*, DWORD, POINT* pPoint)
{
    if (m_bTracking && pView) {
        m_currentPoint = *pPoint;
        pView->DPtoLP(&m_currentPoint);
    }
    m_bTracking = 0;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Redirects and delegated entry points

DWORD CDropTargetTool::RedirectEnter(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                                     POINT* pPoint)
{
    // The framework shows the effect of the enter until the first move: the one proposed here.
    if (!EnterImpl(pView, pData, dwKeyState, pPoint))
        return DROPEFFECT_NONE;
    return DecideEffect(pView, pData, dwKeyState, pPoint);
}

DWORD CDropTargetTool::RedirectOver(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                                    POINT* pPoint)
{
    return OverImpl(pView, pData, dwKeyState, pPoint);
}

int CDropTargetTool::RedirectLeave(CShowView* pView)
{
    return LeaveImpl(pView);
}

int CDropTargetTool::RedirectDrop(CShowView* pView, COleDataObject* pData, DWORD dwEffect,
                                  POINT* pPoint)
{
    const int bRecorded = CommitPending(pView);
    return DropImpl(pView, pData, dwEffect, pPoint) && bRecorded;
}

DWORD CDropTargetTool::DelegatedEnter(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                                      POINT* pPoint)
{
    return RedirectEnter(pView, pData, dwKeyState, pPoint);
}

DWORD CDropTargetTool::DelegatedOver(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                                     POINT* pPoint)
{
    return RedirectOver(pView, pData, dwKeyState, pPoint);
}

int CDropTargetTool::DelegatedLeave(CShowView* pView)
{
    return RedirectLeave(pView);
}

int CDropTargetTool::DelegatedDrop(CShowView* pView, COleDataObject* pData, DWORD dwEffect,
                                   POINT* pPoint)
{
    const int bRecorded = SourceCompleted(pView);
    return DropImpl(pView, pData, dwEffect, pPoint) && bRecorded;
}

// ---------------------------------------------------------------------------------------------
// Completion

int CDropTargetTool::SourceCancelled(CShowView* /*pView*/)
{
    return 1;
}

int CDropTargetTool::SourceCancelledAfterDrop(CShowView* /*pView*/)
{
    return 1;
}

int CDropTargetTool::SourceCompleted(CShowView* pView)
{
    return CommitPending(pView);
}

int CDropTargetTool::SourceCompletedAfterDrop(CShowView* pView)
{
    return CommitPending(pView);
}

int CDropTargetTool::CommitPending(CShowView* pView)
{
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    CTransaction* pPending = m_pPending;
    m_pPending = nullptr;
    if (!pDoc) {
        delete pPending;
        return pPending ? 0 : 1;
    }
    CFrameClipboard* pClipboard = pDoc->GetFrameClipboard();
    pClipboard->Reset(1);
    if (!pPending)
        return 1;
    return pClipboard->SetPendingInsert(pPending);
}
