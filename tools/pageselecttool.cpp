#include "tools/pageselecttool.h"

#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/oleobject.h"
#include "objects/drawobject.h"
#include "objects/objectkind.h"
#include "objects/templateobject.h"
#include "platform/framework/oleclientitem.h"
#include "tools/editor/dragtool.h"
#include "tools/editor/edittoolmanager.h"
#include "tools/pageeditorhost.h"
#include "tools/pagesites.h"
#include "tools/texttool.h"
#include "views/pageview.h"

CPageEditorHost* CPageSelectTool::hostOf(CShowView* pView, int bTellView)
{
    auto* pPageView = dynamic_cast<CPageView*>(pView);
    CPageEditorHost* pHost = pPageView ? pPageView->GetEditorHost() : nullptr;
    if (pHost && bTellView)
        pHost->GetPageDocumentSite()->SetView(pPageView);
    return pHost && pHost->GetToolManager() ? pHost : nullptr;
}

bool CPageSelectTool::snapsPresses() const
{
    return m_nEditorToolId == ToolFreehand || m_nEditorToolId == ToolBezier;
}

bool CPageSelectTool::snapsMoves() const
{
    return snapsPresses() || m_nEditorToolId == ToolShapeEdit;
}

void CPageSelectTool::Activate(CShowView* pView)
{
    CShowTool::Activate(pView);
    CShowTool::EndSelectionChange(pView, 0);
    if (CPageEditorHost* pHost = hostOf(pView, 0))
        pHost->GetToolManager()->SelectById(pHost, m_nEditorToolId, 0);
}

void CPageSelectTool::Deactivate(CShowView* pView)
{
    // A graphic text being typed goes to the document while the view is still there: the tool
    // is dropped when another takes its place and when its view goes (a view switched, a
    // window closed), and the editor would otherwise forget the text with itself.
    FinishEditing(pView);
    CShowTool::BeginSelectionChange(pView, 0);
    CShowTool::Deactivate(pView);
}

int CPageSelectTool::OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    if (!pView)
        return 0;
    CPageEditorHost* pHost = resumedHostOf(pView);
    POINT point = *pPoint;
    if (snapsPresses())
        pView->SnapDevicePoint(&point);
    if (!pView->GetDocument() || !pHost)
        return 0;
    // A press beside an object active in place ends its in-place state first.
    if (COleClientItem* pActive = COleClientItem::GetInPlaceActiveItem(pView))
        pActive->Deactivate();
    if (!pHost->GetToolManager()->OnButtonDown(pHost, nFlags, &point))
        return 0;
    return CShowTool::OnLButtonDown(pView, nFlags, &point) ? 1 : 0;
}

int CPageSelectTool::OnLButtonDblClk(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    if (!pView)
        return 0;
    // A tool made here goes with the stack: nothing of this tool is touched afterwards.
    if (GetToolType() == ToolPageSelect && openFrameAt(pView, nFlags, pPoint))
        return 1;
    CPageEditorHost* pHost = resumedHostOf(pView);
    return pHost && pHost->GetToolManager()->OnDoubleClick(pHost, nFlags, pPoint) ? 1 : 0;
}

int CPageSelectTool::openFrameAt(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    POINT world = *pPoint;
    pView->DPtoLP(&world);
    SIZE tolerance{0, 0};
    pView->GetHitTolerance(&tolerance);
    return openFrame(pView, dynamic_cast<CDrawObjectFrame*>(pView->FrameAtPoint(world, tolerance)), nFlags, pPoint);
}

int CPageSelectTool::openFrame(CShowView* pView, CDrawObjectFrame* pFrame, UINT nFlags, POINT* pPoint)
{
    CDrawObject* pContent = pFrame ? pFrame->GetContent() : nullptr;
    if (!pContent)
        return 0;
    if (dynamic_cast<WTemplateObject*>(pContent)) {
        pView->GetDocument()->FillPlaceholder(pView, pFrame);
        return 1;
    }
    // A text opens the text tool, a graphic text the graphic text tool; either takes the same
    // press, which places the caret. From the keyboard a text is edited whole, all of it
    // selected; a graphic text waits for a click that places its caret.
    const ToolType nTextTool = pContent->IsKind(KindTextObject)       ? ToolTextEdit
                               : pContent->IsKind(KindMiniTextObject) ? ToolGraphicText
                                                                      : ToolPlain;
    if (nTextTool != ToolPlain && (pPoint || nTextTool == ToolTextEdit)) {
        POINT device = pPoint ? *pPoint : POINT{0, 0};
        CShowTool* pTextTool = CreateTool(pView, nTextTool, 1);
        if (!pTextTool)
            return 0;
        if (pPoint)
            pTextTool->OnLButtonDown(pView, nFlags, &device);
        else if (auto* pEditTool = dynamic_cast<CTextEditTool*>(pTextTool))
            pEditTool->EditWholeText(pView, pFrame);
        return 1;
    }
    auto* pObject = dynamic_cast<COleObject*>(pContent);
    if (pObject && pObject->GetItem()) {
        pObject->Activate(pView);
        return 1;
    }
    return 0;
}

int CPageSelectTool::OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    if (CPageEditorHost* pHost = hostOf(pView, 0))
        pHost->GetToolManager()->OnButtonUp(pHost, nFlags, pPoint);
    return 1;
}

int CPageSelectTool::OnMouseMove(CShowView* pView, UINT nFlags, POINT* pPoint)
{
    CPageEditorHost* pHost = hostOf(pView, 0);
    if (!pHost)
        return 0;
    POINT point = *pPoint;
    if (snapsMoves())
        pView->SnapDevicePoint(&point);
    return pHost->GetToolManager()->OnMouseMove(pHost, nFlags, &point) ? 1 : 0;
}

int CPageSelectTool::CancelGesture(CShowView* pView)
{
    CPageEditorHost* pHost = hostOf(pView, 0);
    if (!pHost)
        return 0;
    // A release at (0, 0) would complete the drag there; the drag is cancelled instead.
    auto* pDrag = dynamic_cast<WDragTool*>(pHost->GetToolManager()->GetCurrentTool());
    return pDrag && pDrag->Cancel(pHost) ? 1 : 0;
}

int CPageSelectTool::OnCaptureLost(CShowView* pView)
{
    return CancelGesture(pView);
}

int CPageSelectTool::OnKeyDown(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CPageEditorHost* pHost = hostOf(pView, 1);
    if (!pHost)
        return 0;
    if (pHost->GetToolManager()->OnKeyDown(pHost, nChar, nRepCnt, nFlags))
        return 1;
    // Enter or F2 opens the one selected object as a double click on it does. A tool made here
    // goes with the stack: nothing of this tool is touched afterwards.
    if (GetToolType() != ToolPageSelect || (nChar != VK_RETURN && nChar != VK_F2))
        return 0;
    CFrameSelection* pSelection = pView->GetSelection();
    if (!pSelection || pSelection->GetChildCount() != 1)
        return 0;
    if (!openFrame(pView, dynamic_cast<CDrawObjectFrame*>(pSelection->GetChildAt(0)), 0, nullptr))
        return 0;
    // The Enter that opened a text is no line break in it.
    MSG msg;
    if (nChar == VK_RETURN)
        ::PeekMessage(&msg, pView->GetSafeHwnd(), WM_CHAR, WM_CHAR, PM_REMOVE);
    return 1;
}

int CPageSelectTool::OnKeyUp(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CPageEditorHost* pHost = hostOf(pView, 1);
    return pHost && pHost->GetToolManager()->OnKeyUp(pHost, nChar, nRepCnt, nFlags) ? 1 : 0;
}

int CPageSelectTool::OnChar(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!pView)
        return 0;
    if (CShowDoc* pDoc = pView->GetDocument())
        pDoc->SetModifiedFlag();
    CPageEditorHost* pHost = hostOf(pView, 1);
    return pHost && pHost->GetToolManager()->OnChar(pHost, nChar, nRepCnt, nFlags) ? 1 : 0;
}

int CPageSelectTool::GetFeedbackRect(RECT* pRect)
{
    ::InflateRect(pRect, 15, 15);
    return 1;
}

int CPageSelectTool::OnCommand(CShowView* pView, UINT nId)
{
    CPageEditorHost* pHost = hostOf(pView, 0);
    return pHost ? pHost->GetToolManager()->OnCommand(pHost, nId) : 0;
}

int CPageSelectTool::OnUpdateCommand(CShowView* pView, CCmdUI* pCmdUI)
{
    CPageEditorHost* pHost = hostOf(pView, 0);
    return pHost ? pHost->GetToolManager()->OnUpdateCommand(pCmdUI) : 0;
}

void CPageSelectTool::FinishEditing(CShowView* pView)
{
    // Only the graphic text tool keeps an edit open: its text goes to the document, and the
    // editor is left without a current tool until the next press takes the tool up again.
    CPageEditorHost* pHost = hostOf(pView, 1);
    if (pHost && m_nEditorToolId == ToolGraphicText)
        pHost->GetToolManager()->Deactivate(pHost);
}

CPageEditorHost* CPageSelectTool::resumedHostOf(CShowView* pView)
{
    CPageEditorHost* pHost = hostOf(pView, 1);
    if (pHost && !pHost->GetToolManager()->GetCurrentTool())
        pHost->GetToolManager()->SelectById(pHost, m_nEditorToolId, 0);
    return pHost;
}
