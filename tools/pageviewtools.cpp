// The page view's side of its tools: the graphic editor's sites and host it owns, the snapping
// helper behind its snap operations and the commands that pick the drawing tools. Built with the
// tools, whose classes it makes and drives.
#include "views/pageview.h"

#include "bars/toolbar/orvextoolbar.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "objects/rendercontext.h"
#include "tools/editor/edittoolmanager.h"
#include "tools/pageeditorhost.h"
#include "tools/pagesites.h"
#include "tools/snaphelper.h"
#include "views/showtool.h"
#include "document/notemgr.h"
#include "views/toolids.h"
#include "views/viewids.h"

namespace {

ToolType toolOfCommand(UINT nId)
{
    switch (nId) {
    case ID_TOOL_RECTANGLE: return ToolRectangle;
    case ID_TOOL_ELLIPSE: return ToolEllipse;
    case ID_TOOL_STAR: return ToolStar;
    case ID_TOOL_FREEHAND: return ToolFreehand;
    case ID_TOOL_BEZIER: return ToolBezier;
    case ID_TOOL_SHAPE_EDIT: return ToolShapeEdit;
    case ID_TOOL_GRAPHIC_TEXT: return ToolGraphicText;
    case ID_TOOL_TEXT: return ToolTextEdit;
    case ID_TOOL_CHART: return ToolChart;
    case ID_TOOL_MAP: return ToolMap;
    case ID_TOOL_NOTE: return ToolInsertObject;
    default:
        return nId >= ID_LIBRARY_SHAPE_FIRST && nId <= ID_LIBRARY_SHAPE_LAST ? ToolLibraryShape
                                                                             : ToolPageSelect;
    }
}

} // namespace

void CPageView::CreateEditorSites()
{
    if (m_pEditorHost)
        return;
    // The sites first, then the host on them: the host registers the editor tools.
    m_pSnapHelper = new CSnapHelper(GetDocument(), this);
    m_pDocumentSite = new CPageDocumentSite(GetDocument());
    m_pSelectionSite = new CPageSelectionSite(this);
    m_pEditorHost = new CPageEditorHost(this, m_pDocumentSite, m_pSelectionSite);
}

void CPageView::DeleteEditorSites()
{
    delete m_pEditorHost;
    m_pEditorHost = nullptr;
    delete m_pSelectionSite;
    m_pSelectionSite = nullptr;
    delete m_pDocumentSite;
    m_pDocumentSite = nullptr;
    delete m_pSnapHelper;
    m_pSnapHelper = nullptr;
}

int CPageView::SnapPoint(POINT* pPoint)
{
    if (m_pSnapHelper)
        m_pSnapHelper->SnapPoint(pPoint);
    return 1;
}

int CPageView::SnapRect(RECT* pRect)
{
    if (m_pSnapHelper)
        m_pSnapHelper->SnapRect(pRect);
    return 1;
}

int CPageView::SnapDevicePoint(POINT* pPoint)
{
    DPtoLP(pPoint);
    SnapPoint(pPoint);
    LPtoDP(pPoint);
    return 1;
}

int CPageView::SnapDeviceRect(RECT* pRect)
{
    DPtoLPRect(pRect);
    SnapRect(pRect);
    LPtoDPRect(pRect);
    return 1;
}

void CPageView::OnDrawingTool(UINT nId)
{
    if (OfferCommand(nId))
        return;
    // The shape edit tool edits one object.
    CFrameSelection* pSelection = GetSelection();
    if (nId == ID_TOOL_SHAPE_EDIT && pSelection && pSelection->GetChildCount() > 1)
        pSelection->DeselectAll(1);
    // The library shape tool places the shape of the command last picked.
    if (toolOfCommand(nId) == ToolLibraryShape)
        m_nLastLibraryShape = nId;
    // The note tool places a note object.
    if (nId == ID_TOOL_NOTE) {
        CLSID note;
        CNoteMgr::GetNoteClassID(&note);
        SetPendingInsertClass(note);
    }
    CreateTool(this, toolOfCommand(nId), 1);
    if (nId == ID_TOOL_RECTANGLE || nId == ID_TOOL_ELLIPSE || nId == ID_TOOL_STAR)
        m_nLastShapeTool = nId;
    else if (nId == ID_TOOL_FREEHAND || nId == ID_TOOL_BEZIER)
        m_nLastLineTool = nId;
}

void CPageView::OnUpdateDrawingTool(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    pCmdUI->Enable(TRUE);
    const ToolType nType = toolOfCommand(pCmdUI->m_nID);
    // A library shape button stays checked as the flyout's choice.
    const bool bCheck = nType == ToolLibraryShape ? m_nLastLibraryShape == pCmdUI->m_nID
                                                  : GetCurrentToolType(this) == nType;
    pCmdUI->SetCheck(bCheck ? 1 : 0);
}

// The flyout buttons are enabled, show the tool last picked from their flyout, and are checked
// while one of their tools is current.
void CPageView::OnOutlineCommand(UINT nId)
{
    (void)OfferCommand(nId);
}

void CPageView::OnUpdateOutlineCommand(CCmdUI* pCmdUI)
{
    if (!OfferUpdate(pCmdUI))
        pCmdUI->Enable(FALSE);
}

void CPageView::OnUpdateToolFlyout(CCmdUI* pCmdUI)
{
    const int nType = GetCurrentToolType(this);
    BOOL bCheck = FALSE;
    UINT nLast = 0;
    switch (pCmdUI->m_nID) {
    case ID_FLYOUT_SHAPE_TOOLS:
        bCheck = nType >= ToolRectangle && nType <= ToolStar;
        nLast = m_nLastShapeTool;
        break;
    case ID_FLYOUT_TEXT_TOOLS:
        bCheck = nType == ToolGraphicText || nType == ToolTextEdit;
        nLast = m_nLastTextTool;
        break;
    case ID_FLYOUT_LIBRARY_SHAPES:
        bCheck = nType == ToolLibraryShape;
        nLast = m_nLastLibraryShape;
        break;
    default:
        bCheck = nType == ToolFreehand || nType == ToolBezier;
        nLast = m_nLastLineTool;
        break;
    }
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(bCheck);
    if (WToolBarCmdUI* pBarUI = dynamic_cast<WToolBarCmdUI*>(pCmdUI))
        pBarUI->SetCommand(static_cast<int>(nLast));
}

void CPageView::OnSelectAll()
{
    // The text tool selects the characters of the text it edits.
    if (OfferCommand(ID_EDIT_SELECT_ALL))
        return;
    CPageFrame* pPage = GetActivePage();
    CFrameSelection* pSelection = GetSelection();
    if (!pPage || !pSelection)
        return;
    CreateTool(this, ToolPageSelect, 1);
    // From an empty selection no change is announced before the selection grows, so the
    // handles are taken away and drawn again here.
    WEditToolManager* pManager = m_pEditorHost ? m_pEditorHost->GetToolManager() : nullptr;
    if (pManager)
        pManager->ShowFeedback(m_pEditorHost, 0);
    pSelection->SelectChildrenOf(pPage, 1);
    if (pManager)
        pManager->ShowFeedback(m_pEditorHost, 1);
}

BOOL CPageView::LiftEditorFeedback()
{
    WEditToolManager* pManager = m_pEditorHost ? m_pEditorHost->GetToolManager() : nullptr;
    WEditTool* pTool = pManager ? pManager->GetCurrentTool() : nullptr;
    if (!pTool || !pTool->IsFeedbackShown())
        return FALSE;
    pManager->ShowFeedback(m_pEditorHost, 0);
    return TRUE;
}

void CPageView::ShowEditorFeedback()
{
    if (m_bFeedbackHidden)
        return;
    if (WEditToolManager* pManager = m_pEditorHost ? m_pEditorHost->GetToolManager() : nullptr)
        pManager->ShowFeedback(m_pEditorHost, 1);
}

void CPageView::RetakeEditorSelection()
{
    WEditToolManager* pManager = m_pEditorHost ? m_pEditorHost->GetToolManager() : nullptr;
    if (!pManager)
        return;
    // A tool editing a copy of the selected geometry draws its handles for the copy it takes
    // again; while another tool keeps the feedback hidden they come off the screen at once.
    pManager->OnSelectionChanged(m_pEditorHost);
    if (m_bFeedbackHidden)
        LiftEditorFeedback();
}

int CPageView::ToggleEditorFeedback()
{
    // A view losing its window has nothing left to draw on.
    const bool bDraw = GetSafeHwnd() != nullptr;
    if (!m_bFeedbackHidden) {
        if (bDraw)
            LiftEditorFeedback();
        m_bFeedbackHidden = TRUE;
    } else {
        m_bFeedbackHidden = FALSE;
        if (bDraw)
            ShowEditorFeedback();
    }
    return 1;
}

int CPageView::OnSelectionChanging(LPARAM lArg)
{
    if (LiftEditorFeedback())
        m_bFeedbackLifted = TRUE;
    return CShowView::OnSelectionChanging(lArg);
}

int CPageView::OnSelectionChanged(LPARAM lArg)
{
    const int nResult = CShowView::OnSelectionChanged(lArg);
    if (m_bFeedbackLifted) {
        m_bFeedbackLifted = FALSE;
        ShowEditorFeedback();
    }
    return nResult;
}

void CPageView::DrawEditorFeedback(CRenderContext* pContext)
{
    WEditToolManager* pManager = m_pEditorHost ? m_pEditorHost->GetToolManager() : nullptr;
    WEditTool* pTool = pManager ? pManager->GetCurrentTool() : nullptr;
    if (pTool && pTool->IsFeedbackShown() && pContext->GetScaledDC())
        pTool->DrawFeedback(m_pEditorHost, pContext->GetScaledDC());
}
