#include "views/showtool.h"

#include "document/showshell.h"
#include "platform/window/winuser.h"
#include "tools/contextmenutool.h"
#include "tools/dragsourcetool.h"
#include "tools/framedragtool.h"
#include "tools/graphictexttool.h"
#include "tools/guidelinedragtool.h"
#include "tools/outlinedragtools.h"
#include "tools/pageselecttool.h"
#include "tools/pagesites.h"
#include "tools/patheditool.h"
#include "tools/rubberbandtool.h"
#include "tools/scaletool.h"
#include "tools/texttool.h"
#include "tools/thumbnaildragtools.h"
#include "tools/thumbnailtool.h"
#include "tools/zoomtool.h"
#include "views/showview.h"
#include "views/toolids.h"
#include "views/toolstack.h"

IMPLEMENT_DYNAMIC(CShowTool, CObject)

ToolModifierMasks& GetToolModifierMasks()
{
    static ToolModifierMasks masks;
    return masks;
}

int CShowTool::OnLButtonDown(CShowView* pView, UINT /*nFlags*/, POINT* pPoint)
{
    if (!pView || !pView->GetDocument())
        return 0;
    pView->SetCapture();
    POINT world = *pPoint;
    pView->DPtoLP(&world);
    m_pressPoint = world;
    m_currentPoint = world;
    return 1;
}

int CShowTool::OnLButtonDblClk(CShowView* /*pView*/, UINT /*nFlags*/, POINT* /*pPoint*/)
{
    return 1;
}

int CShowTool::OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    ::ReleaseCapture();
    // This tool may be deleted by the pop: nothing of it is touched afterwards.
    if (PopTool(pView)) {
        if (CShowTool* pBelow = pView->GetCurrentTool())
            pBelow->OnLButtonUp(pView, nFlags, pPoint);
    }
    return 1;
}

int CShowTool::OnMouseMove(CShowView* /*pView*/, UINT /*nFlags*/, POINT* /*pPoint*/)
{
    return 1;
}

int CShowTool::OnContextMenu(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    return CShowTool::OnLButtonDown(pView, nFlags, pPoint);
}

int CShowTool::CancelGesture(CShowView* pView)
{
    POINT origin{0, 0};
    return OnLButtonUp(pView, 0, &origin);
}

int CShowTool::OnSetCursor(CShowView* /*pView*/)
{
    return 0;
}

int CShowTool::OnKeyDown(CShowView* /*pView*/, UINT, UINT, UINT)
{
    return 0;
}

int CShowTool::OnKeyUp(CShowView* /*pView*/, UINT, UINT, UINT)
{
    return 0;
}

int CShowTool::OnChar(CShowView* /*pView*/, UINT, UINT, UINT)
{
    return 0;
}

int CShowTool::OnDrop(CShowView* /*pView*/, COleDataObject* /*pData*/, DWORD, int, int)
{
    return 0;
}

DWORD CShowTool::OnDragEnter(CShowView* pView, COleDataObject* pData, DWORD dwKeyState, int x,
                             int y)
{
    CShowTool* pDrop = pView ? pView->CreateTool3(0) : nullptr;
    return pDrop ? pDrop->OnDragEnter(pView, pData, dwKeyState, x, y) : 0;
}

DWORD CShowTool::OnDragOver(CShowView* /*pView*/, COleDataObject* /*pData*/, DWORD, int, int)
{
    return 0;
}

int CShowTool::OnDragLeave(CShowView* /*pView*/)
{
    return 1;
}

int CShowTool::BeginSelectionChange(CShowView* pView, LPARAM lValue)
{
    return m_pHelper ? m_pHelper->ShowSelection(lValue, pView) : 0;
}

int CShowTool::EndSelectionChange(CShowView* pView, LPARAM lValue)
{
    return m_pHelper ? m_pHelper->HideSelection(lValue, pView) : 0;
}

int CShowTool::SetHelper(CShowView* pView)
{
    m_pHelper = pView ? pView->GetSelectionPainter() : nullptr;
    return 1;
}

int CShowTool::ClearHelper(CShowView* /*pView*/)
{
    m_pHelper = nullptr;
    return 1;
}

int CShowTool::QueryHelperAt(int x, int y, LPARAM /*lValue*/)
{
    if (!m_pHelper)
        return 0;
    POINT pt{x, y};
    return m_pHelper->QueryAt(&pt, nullptr);
}

int CShowTool::GetFeedbackRect(RECT* pRect)
{
    if (m_pHelper)
        return m_pHelper->AdjustFeedbackRect(pRect);
    ::InflateRect(pRect, 15, 15);
    return 1;
}

void CShowTool::Deactivate(CShowView* pView)
{
    ClearHelper(pView);
}

void CShowTool::Activate(CShowView* pView)
{
    SetHelper(pView);
}

int CShowTool::OnCommand(CShowView* /*pView*/, UINT /*nId*/)
{
    return 0;
}

int CShowTool::OnUpdateCommand(CShowView* /*pView*/, CCmdUI* /*pCmdUI*/)
{
    return 0;
}

void CShowTool::FinishEditing(CShowView* /*pView*/) {}

int CShowTool::HitHandle(POINT* pWorldPoint, CShowView* pView)
{
    return m_pHelper ? m_pHelper->HandleAt(pWorldPoint, pView) : 0;
}

namespace {

CShowTool* makeTool(ToolType nType)
{
    switch (nType) {
    case ToolPlain:
        return new CShowTool;
    case ToolThumbnail:
        return new CThumbnailTool;
    case ToolTextEdit:
        return new CTextEditTool;
    case ToolPageSelect:
    case ToolRectangle:
    case ToolEllipse:
    case ToolStar:
    case ToolShapeEdit:
    case ToolFreehand:
    case ToolBezier:
    case ToolLibraryShape:
    case ToolChart:
    case ToolMap:
    case ToolInsertObject:
        return new CPageSelectTool(nType);
    case ToolGraphicText:
        return new CGraphicTextTool;
    case ToolGuidelineDrag:
        return new CGuidelineDragTool;
    case ToolScale:
    case ToolScaleProportional:
        return new CScaleTool(nType == ToolScaleProportional);
    case ToolSelectingBand:
    case ToolTrackingBand:
        return new CRubberBandTool(nType == ToolSelectingBand);
    case ToolZoom:
        return new CZoomTool;
    case ToolContextMenu:
        return new CContextMenuTool;
    case ToolDragSource:
        return new CFrameDragSourceTool;
    case ToolFrameDrag:
        return new CFrameDragTool;
    case ToolPathEdit:
        return new CPathEditTool;
    case ToolThumbnailDragSource:
        return new CThumbnailDragSourceTool;
    case ToolThumbnailDrop:
        return new CThumbnailDropTool;
    case ToolOutlineDragSource:
        return new COutlineDragSourceTool;
    case ToolOutlineDrop:
        return new COutlineDropTool;
    default:
        return nullptr;
    }
}

} // namespace

CShowTool* CreateTool(CShowView* pView, ToolType nType, int bDropStack)
{
    if (!pView)
        return nullptr;
    if (bDropStack)
        PopAllTools(pView);
    if (nType != ToolInsertObject)
        pView->DeletePendingInsertDialog();
    // The site learns the type even when it makes no tool.
    if (CPageDocumentSite* pSite = pView->GetDocumentSite())
        pSite->SetToolType(nType);
    // The library is read the first time a library shape is to be placed; a missing file is
    // tried again the next time.
    if (nType == ToolLibraryShape) {
        CShowShell* pShell = ShowShell();
        if (pShell && !pShell->GetShapeLibrary())
            pShell->LoadShapeLibrary();
    }
    // The page views remember which text tool was picked last, whoever picks it.
    if (nType == ToolGraphicText || nType == ToolTextEdit)
        pView->SetToolMode(nType == ToolGraphicText ? ID_TOOL_GRAPHIC_TEXT : ID_TOOL_TEXT);
    CShowTool* pTool = makeTool(nType);
    if (!pTool)
        return nullptr;
    if (!pView->PushTool(pTool)) {
        pTool->Deactivate(pView);
        delete pTool;
        return nullptr;
    }
    pTool->SetToolType(nType);
    pTool->Activate(pView);
    return pTool;
}

int PopTool(CShowView* pView)
{
    if (!pView)
        return FALSE;
    CShowTool* pTool = pView->PopTool();
    if (!pTool)
        return FALSE;
    pTool->Deactivate(pView);
    delete pTool;
    return TRUE;
}

int PopAllTools(CShowView* pView)
{
    while (PopTool(pView)) {
    }
    return TRUE;
}

ToolType GetCurrentToolType(CShowView* pView)
{
    CShowTool* pBase = pView ? pView->GetBaseTool() : nullptr;
    return pBase ? pBase->GetToolType() : ToolPlain;
}
