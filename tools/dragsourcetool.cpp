#include "tools/dragsourcetool.h"

#include "document/clipformats.h"
#include "document/drawobjectframe.h"
#include "document/frameclipboard.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/oleobject.h"
#include "document/pageframe.h"
#include "document/showcntritem.h"
#include "document/showdoc.h"
#include "foundation/worldrect.h"
#include "platform/framework/archive.h"
#include "platform/framework/oledragdrop.h"
#include "platform/framework/oleexchange.h"
#include "tools/droptargettool.h"
#include "tools/framedragtool.h"
#include "tools/pageeditorhost.h"
#include "views/pageview.h"
#include "views/toolids.h"
#include "views/viewids.h"

#include <memory>

// ---------------------------------------------------------------------------------------------
// CFrameDataSource

CFrameDataSource::CFrameDataSource(const CFrameSelection* pSelection, CShowDoc* pDocument)
    : m_pSelection(pSelection ? pSelection->CloneSelection() : new CFrameSelection),
      m_pDocument(pDocument)
{
}

CFrameDataSource::~CFrameDataSource()
{
    m_pSelection->DeselectAll(0);
    m_pSelection->Release();
}

void CFrameDataSource::PrepareFormats()
{
    RegisterFrameClipboardFormats();
    if (m_pSelection->GetChildCount() > 0)
        DelayRenderFileData(static_cast<CLIPFORMAT>(m_pSelection->GetClipboardFormat()));
}

BOOL CFrameDataSource::OnRenderFileData(CLIPFORMAT cfFormat, CFile* pFile)
{
    if (!m_pDocument || cfFormat != m_pSelection->GetClipboardFormat())
        return FALSE;
    CArchive ar(pFile, CArchive::store | CArchive::bNoFlushOnDelete, 512);
    m_pDocument->SerializeFrames(ar, m_pSelection);
    ar.Close();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CDragSourceTool

COleDataSource* CDragSourceTool::CreateDataSource(CShowView* pView)
{
    CFrameSelection* pSelection = pView->GetSelection();
    if (!pSelection || pSelection->GetChildCount() == 0)
        return nullptr;
    auto* pSource = new CFrameDataSource(pSelection, pView->GetDocument());
    pSource->PrepareFormats();
    return pSource;
}

int CDragSourceTool::OnMouseMove(CShowView* pView, UINT /*nFlags*/, POINT* /*pPoint*/)
{
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    if (!pDoc)
        return 0;
    std::unique_ptr<CDropTargetTool> inner(CreateInnerTarget(pView));
    if (!inner)
        return 0;
    std::unique_ptr<COleDataSource> data(CreateDataSource(pView));
    if (!data || !pView->GetSelection())
        return 0;
    const auto release = [](CFrameSelection* pSelection) {
        pSelection->DeselectAll(0);
        pSelection->Release();
    };
    std::unique_ptr<CFrameSelection, decltype(release)> dragged(
        pView->GetSelection()->CloneSelection(), release);
    // The drop reads the frames from the data: a drop into this same document then gets new
    // frames, never the dragged ones a second time.
    CFrameClipboard* pClipboard = pDoc->GetFrameClipboard();
    pClipboard->Reset(0);
    pClipboard->SetDragging(1);
    m_pInnerTarget = inner.get();
    m_pDragged = dragged.get();
    m_bDroppedOnSelf = 0;
    HWND hWnd = pView->GetSafeHwnd();
    // The framework's own start distance round the pointer: a press that trembles a pixel is
    // still a click. (The selection's world rectangle, y upwards, would be an empty screen
    // rectangle and start every drag at once.)
    DWORD dwEffect = data->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr);
    if (!::IsWindow(hWnd)) {
        // The view closed during the drag and took its tools with it; nothing of this tool
        // is left to finish.
        return 1;
    }
    if (dwEffect == DROPEFFECT_MOVE && !pView->HasViewFlags(2))
        dwEffect = DROPEFFECT_COPY;
    else if (dwEffect != DROPEFFECT_LINK && dwEffect != DROPEFFECT_COPY &&
             dwEffect != DROPEFFECT_MOVE)
        dwEffect = DROPEFFECT_NONE;
    if (dwEffect != DROPEFFECT_NONE)
        DropCompleted(pView, dwEffect);
    else
        DragCancelled(pView);
    m_pInnerTarget = nullptr;
    m_pDragged = nullptr;
    inner.reset();
    data.reset();
    pClipboard->SetDragging(0);
    ResumeAfterDrag(pView, 1);
    PopTool(pView);
    return 1;
}

DWORD CDragSourceTool::OnDragEnter(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                                   int x, int y)
{
    if (!m_pInnerTarget || !pView)
        return 0;
    POINT pt{x, y};
    m_currentPoint = pt;
    pView->DPtoLP(&m_currentPoint);
    m_bDropActive = 1;
    return m_pInnerTarget->DelegatedEnter(pView, pData, dwKeyState, &pt);
}

DWORD CDragSourceTool::OnDragOver(CShowView* pView, COleDataObject* pData, DWORD dwKeyState,
                                  int x, int y)
{
    if (!m_pInnerTarget || !pView)
        return 0;
    POINT pt{x, y};
    m_currentPoint = pt;
    pView->DPtoLP(&m_currentPoint);
    return m_pInnerTarget->DelegatedOver(pView, pData, dwKeyState, &pt);
}

int CDragSourceTool::OnDragLeave(CShowView* pView)
{
    if (!m_pInnerTarget || !pView)
        return 0;
    m_bDropActive = 0;
    return m_pInnerTarget->DelegatedLeave(pView);
}

int CDragSourceTool::OnDrop(CShowView* pView, COleDataObject* pData, DWORD dwEffect, int x,
                            int y)
{
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    if (!m_pInnerTarget || !pDoc)
        return 0;
    POINT pt{x, y};
    m_currentPoint = pt;
    pView->DPtoLP(&m_currentPoint);
    m_bDroppedOnSelf = 1;
    BeginOwnDropStep(pDoc);
    return m_pInnerTarget->DelegatedDrop(pView, pData, dwEffect, &pt);
}

void CDragSourceTool::BeginOwnDropStep(CShowDoc* pDoc)
{
    pDoc->BeginUndoStep(IDS_UNDO_MOVE);
}

void CDragSourceTool::DragCancelled(CShowView* pView)
{
    if (m_pInnerTarget) {
        if (m_bDroppedOnSelf)
            m_pInnerTarget->SourceCancelledAfterDrop(pView);
        else
            m_pInnerTarget->SourceCancelled(pView);
    }
}

int CDragSourceTool::DropCompleted(CShowView* pView, DWORD /*dwEffect*/)
{
    int bOk = 1;
    if (m_pInnerTarget)
        bOk = m_bDroppedOnSelf ? m_pInnerTarget->SourceCompletedAfterDrop(pView)
                               : m_pInnerTarget->SourceCompleted(pView);
    CTransaction* pRemoval = m_pRemoval;
    m_pRemoval = nullptr;
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    if (pRemoval && pDoc) {
        CFrameClipboard* pClipboard = pDoc->GetFrameClipboard();
        pClipboard->Reset(0);
        bOk = pClipboard->SetPendingDelete(pRemoval) && bOk;
    } else {
        delete pRemoval;
    }
    return bOk;
}

int CDragSourceTool::RemoveMovedFrames(CShowView* pView)
{
    CShowDoc* pDoc = pView->GetDocument();
    CFrameSelection* pFrames = m_pDragged;
    if (!pDoc || !pFrames || pFrames->GetChildCount() == 0)
        return 0;
    // A drop into this document by another of its views leaves the frame clipboard in the
    // target's mode with the insertion recorded in the open step; the removal joins that step.
    if (pDoc->GetFrameClipboard()->GetMode() != 1)
        pDoc->BeginUndoStep(IDS_UNDO_DELETE);
    auto* pRemoval = new CDeleteFrameSelectionTransaction(pFrames, pDoc);
    if (!pRemoval->Do(pView)) {
        delete pRemoval;
        return 0;
    }
    delete m_pRemoval;
    m_pRemoval = pRemoval;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// CFrameDragSourceTool

CDropTargetTool* CFrameDragSourceTool::CreateInnerTarget(CShowView* pView)
{
    CFrameSelection* pSelection = pView->GetSelection();
    if (!pSelection)
        return nullptr;
    WorldRect bounds{0, 0, 0, 0};
    pSelection->GetRectAtTime(&bounds, pView->GetCurrentTime());
    return new CFrameDragTool(m_pressPoint, RECT{bounds.left, bounds.top, bounds.right, bounds.bottom});
}

COleDataSource* CFrameDragSourceTool::CreateDataSource(CShowView* pView)
{
    COleDataSource* pSource = CDragSourceTool::CreateDataSource(pView);
    SIZE tolerance{0, 0};
    pView->GetHitTolerance(&tolerance);
    auto* pFrame = pSource ? dynamic_cast<CDrawObjectFrame*>(pView->FrameAtPoint(m_pressPoint, tolerance)) : nullptr;
    auto* pObject = pFrame ? dynamic_cast<COleObject*>(pFrame->GetContent()) : nullptr;
    if (pObject && pObject->GetItem())
        OleItemGetClipboardData(pObject->GetItem(), pSource);
    return pSource;
}

int CFrameDragSourceTool::OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    // A release without a drag: the editor goes on from its own press.
    ResumeAfterDrag(pView, 0);
    return CShowTool::OnLButtonUp(pView, nFlags, pPoint);
}

int CFrameDragSourceTool::DropCompleted(CShowView* pView, DWORD dwEffect)
{
    CPageFrame* pPage = pView->GetActivePage();
    const bool bLayoutOrMaster =
        pPage && (pPage->IsKind(KindLayoutPageFrame) || pPage->IsKind(KindMasterPageFrame));
    if (!m_bDroppedOnSelf && dwEffect == DROPEFFECT_MOVE && !bLayoutOrMaster) {
        if (!RemoveMovedFrames(pView)) {
            CDragSourceTool::DropCompleted(pView, dwEffect);
            return 0;
        }
    }
    return CDragSourceTool::DropCompleted(pView, dwEffect);
}

void CFrameDragSourceTool::ResumeAfterDrag(CShowView* pView, int bDropped)
{
    auto* pPageView = dynamic_cast<CPageView*>(pView);
    if (CPageEditorHost* pHost = pPageView ? pPageView->GetEditorHost() : nullptr)
        pHost->ResumeEditorTool(bDropped);
}
