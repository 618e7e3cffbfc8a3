#include "tools/thumbnaildragtools.h"

#include "document/frameclipboard.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/groupframe.h"
#include "document/showdoc.h"
#include "foundation/worldrect.h"
#include "platform/framework/oledragdrop.h"
#include "views/thumbnailview.h"
#include "views/viewids.h"

#include <algorithm>
#include <vector>

namespace {

// TRUE when the data offers pages of the group's own kind: the format a selection of its
// first page is copied in.
bool offersGroupPages(COleDataObject* pData, CGroupFrame* pGroup)
{
    CFrame* pFirst = pGroup && pGroup->GetChildCount() > 0 ? pGroup->GetChildAt(0) : nullptr;
    if (!pData || !pFirst)
        return false;
    CFrameSelection one;
    one.Select(pFirst, 1, 0, 1);
    const UINT nFormat = one.GetClipboardFormat();
    one.DeselectAll(0);
    return pData->IsDataAvailable(static_cast<CLIPFORMAT>(nFormat)) != FALSE;
}

// The gap between pages nearest the point, as a marker: after the page under the point when the
// point lies in the right half of its cell, else before that page. Before a page is after the
// page left of it on the same row, and before the row's first page at the start of a row, so
// that the place before the first slide is as wide as any other. No page for an empty view.
CFrame* nearestGap(CThumbnailView* pView, POINT pt, int* pnKind)
{
    *pnKind = CThumbnailView::DropAfter;
    CFrame* pPage = pView->HitTest(pt, CThumbnailView::HitNearest);
    if (!pPage)
        return nullptr;
    const int nIndex = pView->IndexOfPage(pPage);
    const RECT cell = pView->GetCellRect(nIndex);
    if (pt.x >= (cell.left + cell.right) / 2)
        return pPage;
    if (nIndex > 0 && pView->GetCellRect(nIndex - 1).top == cell.top)
        return pView->PageAt(nIndex - 1);
    *pnKind = CThumbnailView::DropBefore;
    return pPage;
}

int indexIn(CGroupFrame* pGroup, const CFrame* pPage)
{
    for (int i = 0; i < pGroup->GetChildCount(); ++i)
        if (pGroup->GetChildAt(i) == pPage)
            return i;
    return -1;
}

// Pastes the data into the group before the page (null: at the end) in a paste step opened
// only when something is placed. 1 when the data was placed.
int pasteBefore(CShowView* pView, COleDataObject* pData, CGroupFrame* pGroup, CFrame* pBefore)
{
    CShowDoc* pDoc = pView->GetDocument();
    const int nBefore = pBefore ? indexIn(pGroup, pBefore) : -1;
    if (nBefore != 0) {
        CFrame* pAfter = nBefore > 0 ? pGroup->GetChildAt(nBefore - 1) : nullptr;
        return pDoc->Paste(pData, pGroup, pAfter, IDS_UNDO_PASTE);
    }
    // The document pastes after a page or at the end; pages for the very front are pasted at
    // the end and moved before the first page in the same step.
    std::vector<CFrame*> existing;
    for (int i = 0; i < pGroup->GetChildCount(); ++i)
        existing.push_back(pGroup->GetChildAt(i));
    if (!pDoc->Paste(pData, pGroup, nullptr, IDS_UNDO_PASTE))
        return 0;
    CFrameSelection pasted;
    for (int i = 0; i < pGroup->GetChildCount(); ++i) {
        CFrame* pPage = pGroup->GetChildAt(i);
        if (std::find(existing.begin(), existing.end(), pPage) == existing.end())
            pasted.Select(pPage, 1, 0, 1);
    }
    if (pasted.GetChildCount() > 0) {
        auto* pMove = new CReorderInParentTransaction(&pasted, pBefore, pDoc);
        if (pMove->Do(pView))
            pDoc->AddTransaction(pMove);
        else
            delete pMove;
    }
    pasted.DeselectAll(0);
    return 1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CThumbnailDragSourceTool

CDropTargetTool* CThumbnailDragSourceTool::CreateInnerTarget(CShowView* pView)
{
    CGroupFrame* pGroup = pView->GetActiveGroup();
    if (!pGroup)
        return nullptr;
    WorldRect bounds{0, 0, 0, 0};
    pGroup->GetRectAtTime(&bounds, pView->GetCurrentTime());
    return new CThumbnailDropTool(m_pressPoint, RECT{bounds.left, bounds.top, bounds.right, bounds.bottom});
}

int CThumbnailDragSourceTool::DropCompleted(CShowView* pView, DWORD dwEffect)
{
    CGroupFrame* pGroup = pView->GetActiveGroup();
    CShowDoc* pDoc = pView->GetDocument();
    if (m_bDroppedOnSelf || dwEffect != DROPEFFECT_MOVE || !m_pDragged || !pGroup || !pDoc)
        return CDragSourceTool::DropCompleted(pView, dwEffect);
    if (pDoc->GetFrameClipboard()->GetMode() != 1) {
        // Moved out of this presentation: the view deletes the pages as its Delete does, in
        // a step of its own, with the next page selected, and a slide group left empty gets
        // a new slide.
        pView->DeleteSelectedFrames();
        return CDragSourceTool::DropCompleted(pView, dwEffect);
    }
    // Moved to another view of this presentation, whose insertion is in the open step: the
    // removal joins it. The group keeps at least one page: a move of all of them leaves them
    // here as a copy.
    if (m_pDragged->GetChildCount() < pGroup->GetChildCount() && !RemoveMovedFrames(pView)) {
        CDragSourceTool::DropCompleted(pView, dwEffect);
        return 0;
    }
    return CDragSourceTool::DropCompleted(pView, dwEffect);
}

// ---------------------------------------------------------------------------------------------
// CThumbnailDropTool

int CThumbnailDropTool::EnterImpl(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                                  POINT* pPoint)
{
    m_pPageMarker = nullptr;
    return CDropTargetTool::EnterImpl(pView, pData, dwKeyState, pPoint);
}

DWORD CThumbnailDropTool::OverImpl(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                                   POINT* pPoint)
{
    auto* pThumbs = dynamic_cast<CThumbnailView*>(pView);
    if (!m_bTracking || !pThumbs)
        return DROPEFFECT_NONE;
    m_currentPoint = *pPoint;
    pView->DPtoLP(&m_currentPoint);
    // The marker moves first, so that the effect answered is the one for the page marked.
    if (m_currentPoint.x != m_pressPoint.x || m_currentPoint.y != m_pressPoint.y) {
        CFrame* pPage = nullptr;
        int nKind = CThumbnailView::DropOnPage;
        if (offersGroupPages(pData, pThumbs->GetPageGroup())) {
            pPage = nearestGap(pThumbs, m_currentPoint, &nKind);
        } else {
            pPage = pThumbs->HitTest(m_currentPoint, CThumbnailView::HitNearest);
        }
        if (pPage)
            setMarker(pThumbs, pPage, nKind);
    }
    return DecideEffect(pView, pData, dwKeyState, pPoint);
}

int CThumbnailDropTool::LeaveImpl(CShowView* pView)
{
    eraseMarker(pView);
    return CDropTargetTool::LeaveImpl(pView);
}

CFrame* CThumbnailDropTool::GetDestination(CShowView* pView, COleDataObject* pData)
{
    auto* pThumbs = dynamic_cast<CThumbnailView*>(pView);
    CGroupFrame* pGroup = pThumbs ? pThumbs->GetPageGroup() : nullptr;
    if (pGroup && offersGroupPages(pData, pGroup))
        return pGroup;
    return m_pPageMarker;
}

void CThumbnailDropTool::setMarker(CThumbnailView* pView, CFrame* pPage, int nKind)
{
    CFrame* const pOld = m_pPageMarker ? m_pPageMarker : m_pAfterMarker ? m_pAfterMarker : m_pBeforeMarker;
    const int nOldKind = m_pPageMarker   ? CThumbnailView::DropOnPage
                         : m_pAfterMarker ? CThumbnailView::DropAfter
                                          : CThumbnailView::DropBefore;
    if (pOld == pPage && nOldKind == nKind)
        return;
    eraseMarker(pView);
    CFrame** const markers[] = {&m_pPageMarker, &m_pAfterMarker, &m_pBeforeMarker};
    *markers[nKind] = pPage;
    pView->DrawDropFeedback(nullptr, pPage, nKind, TRUE);
}

void CThumbnailDropTool::eraseMarker(CShowView* pView)
{
    auto* pThumbs = dynamic_cast<CThumbnailView*>(pView);
    if (pThumbs) {
        if (m_pPageMarker)
            pThumbs->DrawDropFeedback(nullptr, m_pPageMarker, CThumbnailView::DropOnPage, FALSE);
        else if (m_pAfterMarker)
            pThumbs->DrawDropFeedback(nullptr, m_pAfterMarker, CThumbnailView::DropAfter, FALSE);
        else if (m_pBeforeMarker)
            pThumbs->DrawDropFeedback(nullptr, m_pBeforeMarker, CThumbnailView::DropBefore, FALSE);
    }
    m_pPageMarker = nullptr;
    m_pAfterMarker = nullptr;
    m_pBeforeMarker = nullptr;
}

CFrame* CThumbnailDropTool::GetInsertionPosition(CShowView* pView)
{
    CGroupFrame* pGroup = pView->GetActiveGroup();
    CShowDoc* pDoc = pView->GetDocument();
    // The selected pages are the dragged ones when the drag comes from this presentation;
    // pages selected in a presentation the drag comes into are places like any other.
    CFrameSelection* pSelection =
        pDoc && pDoc->GetFrameClipboard()->IsDragging() ? pView->GetSelection() : nullptr;
    if (!pGroup)
        return nullptr;
    const auto unselected = [pGroup, pSelection](int i) {
        CFrame* pPage = pGroup->GetChildAt(i);
        return pPage && !(pSelection && pSelection->HasMember(pPage)) ? pPage : nullptr;
    };
    const auto firstUnselectedFrom = [pGroup, &unselected](int nStart) -> CFrame* {
        for (int i = nStart; i < pGroup->GetChildCount(); ++i)
            if (CFrame* pPage = unselected(i))
                return pPage;
        return nullptr;
    };
    CFrame* pMarked = m_pPageMarker ? m_pPageMarker : m_pAfterMarker;
    if (pMarked)
        return firstUnselectedFrom(indexIn(pGroup, pMarked) + 1);
    if (m_pBeforeMarker) {
        const int nMarked = indexIn(pGroup, m_pBeforeMarker);
        for (int i = nMarked; i >= 0; --i)
            if (CFrame* pPage = unselected(i))
                return pPage;
        return firstUnselectedFrom(nMarked + 1);
    }
    return firstUnselectedFrom(0);
}

int CThumbnailDropTool::RedirectDrop(CShowView* pView, COleDataObject* pData, DWORD dwEffect,
                                     POINT* pPoint)
{
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    // Only a drop that placed something is taken, so that the source of a move keeps what
    // went nowhere.
    int bPlaced = 0;
    if (pDoc) {
        CFrame* pDestination = GetDestination(pView, pData);
        CFrame* pBefore = GetInsertionPosition(pView);
        eraseMarker(pView);
        delete m_pPending;
        m_pPending = nullptr;
        // The step opens only when something is placed: a refused drop leaves no step.
        CGroupFrame* pGroup = pView->GetActiveGroup();
        if (pDestination && pDestination != pGroup) {
            if (CFrameSelection* pSelection = pView->GetSelection())
                pSelection->Select(pDestination, 0, 1, 0);
            bPlaced = pDoc->Paste(pData, pDestination, nullptr, IDS_UNDO_PASTE);
        } else if (pGroup) {
            bPlaced = pasteBefore(pView, pData, pGroup, pBefore);
        }
    }
    return CDropTargetTool::RedirectDrop(pView, pData, dwEffect, pPoint) && bPlaced;
}

int CThumbnailDropTool::DelegatedDrop(CShowView* pView, COleDataObject* pData, DWORD dwEffect,
                                      POINT* pPoint)
{
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    CGroupFrame* pGroup = pView ? pView->GetActiveGroup() : nullptr;
    if (!pDoc || !pGroup)
        return 0;
    CFrame* pBefore = GetInsertionPosition(pView);
    eraseMarker(pView);
    delete m_pPending;
    m_pPending = nullptr;
    CTransaction* pPlace = nullptr;
    if (dwEffect == DROPEFFECT_MOVE) {
        pPlace = new CReorderInParentTransaction(pView->GetSelection(), pBefore, pDoc);
    } else if (dwEffect == DROPEFFECT_COPY) {
        // Copies are read from the drag's data: new pages, never the dragged ones again.
        auto* pCopies = new CFrameSelection;
        pDoc->ReadFramesFromData(pData, pCopies);
        if (pCopies->GetChildCount() > 0)
            pPlace = new CInsertTransaction(pCopies, pGroup, pBefore, 1, pDoc, 1, 1);
        pCopies->DeselectAll(0);
        pCopies->Release();
    }
    if (pPlace && pPlace->Do(pView))
        m_pPending = pPlace;
    else
        delete pPlace;
    pView->Invalidate(TRUE);
    return CDropTargetTool::DelegatedDrop(pView, pData, dwEffect, pPoint);
}
