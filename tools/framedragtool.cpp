#include "tools/framedragtool.h"

#include "document/anim/animtransactions.h"
#include "document/frameclipboard.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/geomtransactions.h"
#include "document/matrix.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/worldrect.h"
#include "platform/framework/oledragdrop.h"
#include "tools/rubberbandtool.h"
#include "tools/snaphelper.h"
#include "views/pageview.h"
#include "views/viewids.h"

namespace {

CMatrix translation(POINT offset)
{
    CMatrix matrix;
    matrix.GetMatrix().Translate(offset.x, offset.y);
    return matrix;
}

// A move of the selection by the offset, performed; null when it failed.
CTransaction* performMove(CShowView* pView, CFrameSelection* pSelection, POINT offset)
{
    CShowDoc* pDoc = pView->GetDocument();
    const CMatrix matrix = translation(offset);
    CTransaction* pMove = nullptr;
    if (const WTime* pTime = pView->GetCurrentTime())
        pMove = new CTransformActorTransaction(pSelection, pDoc, &matrix, *pTime,
                                               CTransformTransaction::TypeMove);
    else
        pMove = new CTransformTransaction(pSelection, pDoc, &matrix,
                                          CTransformTransaction::TypeMove);
    if (!pMove->Do(pView)) {
        delete pMove;
        return nullptr;
    }
    return pMove;
}

bool isLayoutOrMaster(CPageFrame* pPage)
{
    return pPage && (pPage->IsKind(KindLayoutPageFrame) || pPage->IsKind(KindMasterPageFrame));
}

} // namespace

CFrameDragTool::CFrameDragTool(POINT pressPoint, const RECT& selectionBounds)
    : CDropTargetTool(pressPoint, selectionBounds), m_feedback(selectionBounds)
{
}

int CFrameDragTool::EnterImpl(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                              POINT* pPoint)
{
    if (!pView)
        return 0;
    if (isLayoutOrMaster(pView->GetActivePage()))
        m_bForceMove = 1;
    m_feedback = m_dragBounds;
    DrawFocusFeedback(&m_lastDrawn, pView, &m_feedback, 0);
    m_bShown = TRUE;
    return CDropTargetTool::EnterImpl(pView, pData, dwKeyState, pPoint);
}

DWORD CFrameDragTool::OverImpl(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                               POINT* pPoint)
{
    if (!pView)
        return DROPEFFECT_NONE;
    POINT world = *pPoint;
    pView->DPtoLP(&world);
    // Every new point moves the outline, also one back at the press point: the drop must not
    // keep an offset the pointer has given up.
    if (world.x != m_currentPoint.x || world.y != m_currentPoint.y) {
        POINT corners[2] = {{m_dragBounds.left, m_dragBounds.top},
                            {m_dragBounds.right, m_dragBounds.bottom}};
        translation(POINT{world.x - m_pressPoint.x, world.y - m_pressPoint.y})
            .TransformPoints(corners, 2);
        m_feedback = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        auto* pPageView = dynamic_cast<CPageView*>(pView);
        if (CSnapHelper* pSnap = pPageView ? pPageView->GetSnapHelper() : nullptr)
            pSnap->SnapMove(pPoint, &m_feedback);
        DrawFocusFeedback(&m_lastDrawn, pView, &m_feedback, m_bShown);
        m_bShown = TRUE;
    }
    return CDropTargetTool::OverImpl(pView, pData, dwKeyState, pPoint);
}

void CFrameDragTool::eraseFeedback(CShowView* pView)
{
    if (!m_bShown)
        return;
    DrawFocusFeedback(&m_lastDrawn, pView, nullptr, 1);
    m_bShown = FALSE;
}

int CFrameDragTool::RedirectLeave(CShowView* pView)
{
    if (m_bTracking)
        eraseFeedback(pView);
    return CDropTargetTool::RedirectLeave(pView);
}

int CFrameDragTool::DelegatedLeave(CShowView* pView)
{
    return RedirectLeave(pView);
}

CTransaction* CFrameDragTool::makeMove(CShowView* pView, POINT offset)
{
    CFrameSelection* pSelection = pView->GetSelection();
    if ((offset.x == 0 && offset.y == 0) || !pSelection || pSelection->GetChildCount() == 0)
        return nullptr;
    return performMove(pView, pSelection, offset);
}

CTransaction* CFrameDragTool::makeCopy(CShowView* pView, COleDataObject* pData, POINT offset)
{
    CShowDoc* pDoc = pView->GetDocument();
    CPageFrame* pPage = pView->GetActivePage();
    if (!pPage || !pData)
        return nullptr;
    // The copy is read from the drag's data: new frames, never the dragged ones again.
    auto* pCopies = new CFrameSelection;
    pDoc->ReadFramesFromData(pData, pCopies);
    CTransaction* pPaste = nullptr;
    if (pCopies->GetChildCount() > 0) {
        pPaste = new CInsertTransaction(pCopies, pPage, nullptr, 1, pDoc, 1, 1);
        if (!pPaste->Do(pView)) {
            delete pPaste;
            pPaste = nullptr;
        }
    }
    pCopies->DeselectAll(0);
    pCopies->Release();
    if (!pPaste)
        return nullptr;
    CFrameSelection* pSelection = pView->GetSelection();
    CTransaction* pMove = (offset.x != 0 || offset.y != 0) && pSelection
                              ? performMove(pView, pSelection, offset)
                              : nullptr;
    if (!pMove)
        return pPaste;
    CTransactionList list;
    list.Append(pPaste);
    list.Append(pMove);
    auto* pComposite = new CCompositeTransaction(pSelection, pDoc, list);
    pComposite->SetDone();
    return pComposite;
}

int CFrameDragTool::DelegatedDrop(CShowView* pView, COleDataObject* pData, DWORD dwEffect,
                                  POINT* pPoint)
{
    if (!pView || !pView->GetDocument())
        return 0;
    const POINT offset{m_feedback.left - m_dragBounds.left, m_feedback.top - m_dragBounds.top};
    delete m_pPending;
    m_pPending = nullptr;
    if (dwEffect == DROPEFFECT_MOVE || (m_bForceMove && dwEffect != DROPEFFECT_NONE))
        m_pPending = makeMove(pView, offset);
    else if (dwEffect == DROPEFFECT_COPY)
        m_pPending = makeCopy(pView, pData, offset);
    eraseFeedback(pView);
    return CDropTargetTool::DelegatedDrop(pView, pData, dwEffect, pPoint);
}

int CFrameDragTool::RedirectDrop(CShowView* pView, COleDataObject* pData, DWORD dwEffect,
                                 POINT* pPoint)
{
    eraseFeedback(pView);
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    // Only a drop that placed something is taken: the source of a move removes its frames
    // when the drop succeeded, and they must not be lost on a layout or master page here.
    int bPlaced = 0;
    if (pDoc && !m_bForceMove) {
        POINT drop = *pPoint;
        pView->DPtoLP(&drop);
        delete m_pPending;
        m_pPending = nullptr;
        CFrameSelection* pSelection = pView->GetSelection();
        if (pSelection)
            pSelection->DeselectAll(1);
        // A chart whose program runs would take dropped text itself; no chart program runs
        // here, so text dropped on a chart is pasted like any other.
        // The step opens only when something is placed: a refused drop leaves no step.
        bPlaced = pDoc->Paste(pData, GetDestination(pView, pData), nullptr, IDS_UNDO_PASTE);
        pSelection = pView->GetSelection();
        if (bPlaced && pSelection && pSelection->GetChildCount() > 0) {
            WorldRect rect{0, 0, 0, 0};
            pSelection->GetRectAtTime(&rect, pView->GetCurrentTime());
            const POINT centre{static_cast<LONG>((static_cast<int64_t>(rect.left) + rect.right) / 2),
                               static_cast<LONG>((static_cast<int64_t>(rect.top) + rect.bottom) / 2)};
            m_pressPoint = centre;
            // The centring joins the paste's undo step, so that a redo puts the frames where
            // the drop showed them.
            if (centre.x != drop.x || centre.y != drop.y)
                if (CTransaction* pCentre =
                        performMove(pView, pSelection, POINT{drop.x - centre.x, drop.y - centre.y}))
                    pDoc->AddTransaction(pCentre);
        }
    }
    return CDropTargetTool::RedirectDrop(pView, pData, dwEffect, pPoint) && bPlaced;
}
