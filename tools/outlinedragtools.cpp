#include "tools/outlinedragtools.h"

#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/showdoc.h"
#include "platform/framework/oledragdrop.h"
#include "views/outlineview.h"

namespace {

COutlineView* outlineOf(CShowView* pView)
{
    return dynamic_cast<COutlineView*>(pView);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// COutlineDataSource

COutlineDataSource::COutlineDataSource(COutlineView* pView, CShowDoc* pDocument)
    : CFrameDataSource(nullptr, pDocument), m_pView(pView)
{
}

void COutlineDataSource::PrepareFormats()
{
    CFrameDataSource::PrepareFormats();
    if (m_pView)
        m_pView->OfferDragData(this);
}

// ---------------------------------------------------------------------------------------------
// COutlineDragSourceTool

COleDataSource* COutlineDragSourceTool::CreateDataSource(CShowView* pView)
{
    COutlineView* pOutline = outlineOf(pView);
    if (!pOutline)
        return nullptr;
    auto* pSource = new COutlineDataSource(pOutline, pView->GetDocument());
    pSource->PrepareFormats();
    if (pSource->GetFormatCount() == 0) {
        delete pSource;
        return nullptr;
    }
    return pSource;
}

CDropTargetTool* COutlineDragSourceTool::CreateInnerTarget(CShowView* pView)
{
    return outlineOf(pView) ? new COutlineDropTool(m_pressPoint, RECT{0, 0, 0, 0}) : nullptr;
}

int COutlineDragSourceTool::DropCompleted(CShowView* pView, DWORD dwEffect)
{
    CDragSourceTool::DropCompleted(pView, dwEffect);
    if (!m_bDroppedOnSelf && dwEffect == DROPEFFECT_MOVE) {
        if (COutlineView* pOutline = outlineOf(pView))
            pOutline->DragMovedOut();
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// COutlineDropTool

CFrame* COutlineDropTool::GetDestination(CShowView* pView, COleDataObject* /*pData*/)
{
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    return pDoc ? pDoc->GetSlideGroup() : nullptr;
}

int COutlineDropTool::EnterImpl(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                                POINT* pPoint)
{
    COutlineView* pOutline = outlineOf(pView);
    if (!pOutline || !pOutline->OnOutlineDragEnter(pData))
        return 0;
    return CDropTargetTool::EnterImpl(pView, pData, dwKeyState, pPoint);
}

DWORD COutlineDropTool::OverImpl(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                                 POINT* pPoint)
{
    COutlineView* pOutline = outlineOf(pView);
    if (!m_bTracking || !pOutline)
        return DROPEFFECT_NONE;
    POINT world = *pPoint;
    pView->DPtoLP(&world);
    if (!pOutline->OnOutlineDragOver(pData, world))
        return DROPEFFECT_NONE;
    return CDropTargetTool::OverImpl(pView, pData, dwKeyState, pPoint);
}

int COutlineDropTool::LeaveImpl(CShowView* pView)
{
    if (COutlineView* pOutline = outlineOf(pView))
        pOutline->OnOutlineDragLeave();
    return CDropTargetTool::LeaveImpl(pView);
}

int COutlineDropTool::DropImpl(CShowView* pView, COleDataObject* pData, DWORD dwEffect,
                               POINT* pPoint)
{
    COutlineView* pOutline = outlineOf(pView);
    const int bTracking = m_bTracking;
    CDropTargetTool::DropImpl(pView, pData, dwEffect, pPoint);
    if (!bTracking || !pOutline)
        return 0;
    POINT world = *pPoint;
    pView->DPtoLP(&world);
    pOutline->OnOutlineDrop(pData, world, dwEffect, m_bOwnDrag);
    return 1;
}
