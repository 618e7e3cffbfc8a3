#include "views/pageview.h"

#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/guideline.h"
#include "document/notesgrouppageframe.h"
#include "document/pageformat.h"
#include "document/pageframe.h"
#include "objects/rendercontext.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/msgmap.h"
#include "views/behaviorflip.h"
#include "views/behaviortab.h"
#include "views/pagehandles.h"
#include "views/showtool.h"
#include "views/toolids.h"
#include "views/viewids.h"
#include "views/viewstatus.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CPageView, CShowView)

namespace {

// Draws a guideline of the view's own array over its window in exclusive-or (update hint
// HintGuideline): it appears, or goes when it was drawn before, without a repaint of the page.
// The document's views of other page kinds hear of it too and leave it.
void drawGuidelineFeedback(CPageView* pView, const CGuideline* pGuideline)
{
    CGuidelineArray* pGuidelines = pView->GetGuidelines();
    if (!pGuideline || !pGuidelines || !pView->GetSafeHwnd() ||
        std::find(pGuidelines->begin(), pGuidelines->end(), pGuideline) == pGuidelines->end())
        return;
    CRenderContext context;
    context.InitForView(pView, nullptr);
    RECT client{};
    pView->GetClientRect(&client);
    pView->DrawGuideline(&context, pGuideline, &client);
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CPageView, CShowView)
    ON_COMMAND(ID_FIND, OnFind)
    ON_COMMAND_RANGE(ID_GOTO_SLIDE, ID_GOTO_SPEAKER_NOTE, OnGotoPage)
    ON_COMMAND(ID_CREATE_ACTOR_GROUP, OnCreateActorGroup)
    ON_UPDATE_COMMAND_UI(ID_CREATE_ACTOR_GROUP, OnUpdateCreateActorGroup)
    ON_COMMAND(ID_CEL_SEQUENCE, OnCelSequence)
    ON_UPDATE_COMMAND_UI(ID_CEL_SEQUENCE, OnUpdateCelSequence)
    ON_UPDATE_COMMAND_UI(ID_TEXT_THESAURUS, OnUpdatePageThesaurus)
    ON_UPDATE_COMMAND_UI(ID_FIND, OnUpdateFindReplace)
    ON_COMMAND(ID_REPLACE, OnReplace)
    ON_UPDATE_COMMAND_UI(ID_REPLACE, OnUpdateFindReplace)
    ON_COMMAND_RANGE(ID_ARRANGE_FORWARD, ID_ARRANGE_BACKWARD, OnArrange)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ARRANGE_FORWARD, ID_ARRANGE_BACKWARD, OnUpdateArrange)
    ON_COMMAND_RANGE(ID_ARRANGE_TO_FRONT, ID_ARRANGE_TO_BACK, OnArrange)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ARRANGE_TO_FRONT, ID_ARRANGE_TO_BACK, OnUpdateArrange)
    ON_COMMAND(ID_ARRANGE_GROUP, OnGroup)
    ON_UPDATE_COMMAND_UI(ID_ARRANGE_GROUP, OnUpdateGroup)
    ON_COMMAND(ID_ARRANGE_UNGROUP, OnUngroup)
    ON_UPDATE_COMMAND_UI(ID_ARRANGE_UNGROUP, OnUpdateUngroup)
    ON_COMMAND(ID_ARRANGE_FIT_TO_PAGE, OnFitToPage)
    ON_UPDATE_COMMAND_UI(ID_ARRANGE_FIT_TO_PAGE, OnUpdateFitToPage)
    ON_COMMAND(ID_EDIT_DUPLICATE, OnDuplicate)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DUPLICATE, OnUpdateDuplicate)
    ON_COMMAND_RANGE(ID_ARRANGE_COMBINE, ID_ARRANGE_CONVERT_TO_CURVES, OnShapeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ARRANGE_COMBINE, ID_ARRANGE_CONVERT_TO_CURVES, OnUpdateShapeCommand)
    ON_COMMAND(ID_GRAPHIC_PROPERTIES, OnGraphicProperties)
    ON_UPDATE_COMMAND_UI(ID_GRAPHIC_PROPERTIES, OnUpdateGraphicProperties)
    ON_COMMAND_RANGE(ID_GRAPHIC_APPLY_PAGE, ID_GRAPHIC_APPLY_PAGE, OnApplyGraphicProperties)
    ON_COMMAND_RANGE(ID_GRAPHIC_APPLY_ALL, ID_GRAPHIC_APPLY_ALL, OnApplyGraphicProperties)
    ON_COMMAND(ID_FIT_TEXT_TO_PATH, OnFitTextToPath)
    ON_UPDATE_COMMAND_UI(ID_FIT_TEXT_TO_PATH, OnUpdateFitTextToPath)
    ON_COMMAND_RANGE(ID_DETACH_TEXT_FROM_PATH, ID_DETACH_TEXT_FROM_PATH, OnTextPathCommand)
    ON_UPDATE_COMMAND_UI(ID_DETACH_TEXT_FROM_PATH, OnUpdateTextPathCommand)
    ON_COMMAND_RANGE(ID_STRAIGHTEN_TEXT, ID_STRAIGHTEN_TEXT, OnTextPathCommand)
    ON_UPDATE_COMMAND_UI(ID_STRAIGHTEN_TEXT, OnUpdateTextPathCommand)
    ON_COMMAND_RANGE(ID_OUTLINE_NONE, ID_OUTLINE_NONE, OnOutlineValue)
    ON_COMMAND_RANGE(ID_OUTLINE_WIDTH_HAIRLINE, ID_OUTLINE_WIDTH_24PT, OnOutlineValue)
    ON_COMMAND_RANGE(ID_OUTLINE_WHITE, ID_OUTLINE_BLACK, OnOutlineValue)
    ON_COMMAND_RANGE(ID_FILL_NONE, ID_FILL_NONE, OnFillValue)
    ON_COMMAND_RANGE(ID_FILL_WHITE, ID_FILL_BLACK, OnFillValue)
    ON_COMMAND_RANGE(ID_FILL_GREY, ID_FILL_GREY, OnFillValue)
    ON_COMMAND_RANGE(ID_OUTLINE_PEN, ID_OUTLINE_PEN, OnAttributeEditor)
    ON_COMMAND_RANGE(ID_OUTLINE_COLOR, ID_OUTLINE_COLOR, OnAttributeEditor)
    ON_COMMAND_RANGE(ID_FILL_FOUNTAIN, ID_FILL_UNIFORM, OnAttributeEditor)
    ON_COMMAND_RANGE(ID_FILL_TWO_COLOR_PATTERN, ID_FILL_VECTOR_PATTERN, OnAttributeEditor)
    ON_UPDATE_COMMAND_UI(ID_OUTLINE_NONE, OnUpdateEnabled)
    ON_UPDATE_COMMAND_UI_RANGE(ID_OUTLINE_WIDTH_HAIRLINE, ID_OUTLINE_WIDTH_24PT, OnUpdateEnabled)
    ON_UPDATE_COMMAND_UI_RANGE(ID_OUTLINE_WHITE, ID_OUTLINE_BLACK, OnUpdateEnabled)
    ON_UPDATE_COMMAND_UI(ID_FILL_NONE, OnUpdateEnabled)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FILL_WHITE, ID_FILL_BLACK, OnUpdateEnabled)
    ON_UPDATE_COMMAND_UI(ID_FILL_GREY, OnUpdateEnabled)
    ON_COMMAND(ID_INSERT_OBJECT, OnInsertObject)
    ON_COMMAND(ID_INSERT_NOTE, OnInsertNote)
    ON_COMMAND_RANGE(ID_NOTE_VERB1, ID_NOTE_OPTION, OnNoteCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_NOTE_VERB1, ID_NOTE_OPTION, OnUpdateNoteCommand)
    ON_COMMAND_RANGE(ID_NOTES_ALL_FIRST, ID_NOTES_ALL_LAST, OnNoteCommand)
    ON_COMMAND_RANGE(ID_NOTES_ALL_ICON_CHANGE, ID_NOTES_ALL_ICON_CHANGE, OnNoteCommand)
    ON_COMMAND(ID_INSERT_MEDIA_CLIP, OnInsertMediaClip)
    ON_UPDATE_COMMAND_UI(ID_INSERT_MEDIA_CLIP, OnUpdateInsertMediaClip)
    ON_COMMAND(ID_SNAP_TO_GRID, OnSnapToGrid)
    ON_UPDATE_COMMAND_UI(ID_SNAP_TO_GRID, OnUpdateSnapToGrid)
    ON_COMMAND(ID_SNAP_TO_GUIDELINES, OnSnapToGuidelines)
    ON_UPDATE_COMMAND_UI(ID_SNAP_TO_GUIDELINES, OnUpdateSnapToGuidelines)
    ON_COMMAND(ID_CLEAR_TRANSFORMATIONS, OnClearTransformations)
    ON_UPDATE_COMMAND_UI(ID_CLEAR_TRANSFORMATIONS, OnUpdateClearTransformations)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_COMMAND_RANGE(ID_SELECT_TOOL, ID_SELECT_TOOL, OnDrawingTool)
    ON_COMMAND_RANGE(ID_TOOL_RECTANGLE, ID_TOOL_RECTANGLE, OnDrawingTool)
    ON_COMMAND_RANGE(ID_TOOL_STAR, ID_TOOL_ELLIPSE, OnDrawingTool)
    ON_COMMAND_RANGE(ID_TOOL_FREEHAND, ID_TOOL_SHAPE_EDIT, OnDrawingTool)
    ON_COMMAND_RANGE(ID_TOOL_BEZIER, ID_TOOL_BEZIER, OnDrawingTool)
    ON_COMMAND_RANGE(ID_TOOL_GRAPHIC_TEXT, ID_TOOL_GRAPHIC_TEXT, OnDrawingTool)
    ON_COMMAND_RANGE(ID_TOOL_TEXT, ID_TOOL_TEXT, OnDrawingTool)
    ON_COMMAND_RANGE(ID_TOOL_CHART, ID_TOOL_CHART, OnDrawingTool)
    ON_COMMAND_RANGE(ID_TOOL_MAP, ID_TOOL_MAP, OnDrawingTool)
    ON_COMMAND_RANGE(ID_TOOL_NOTE, ID_TOOL_NOTE, OnDrawingTool)
    ON_COMMAND_RANGE(ID_LIBRARY_SHAPE_FIRST, ID_LIBRARY_SHAPE_LAST, OnDrawingTool)
    ON_UPDATE_COMMAND_UI(ID_SELECT_TOOL, OnUpdateDrawingTool)
    ON_UPDATE_COMMAND_UI(ID_TOOL_RECTANGLE, OnUpdateDrawingTool)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_STAR, ID_TOOL_ELLIPSE, OnUpdateDrawingTool)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_FREEHAND, ID_TOOL_SHAPE_EDIT, OnUpdateDrawingTool)
    ON_UPDATE_COMMAND_UI(ID_TOOL_BEZIER, OnUpdateDrawingTool)
    ON_UPDATE_COMMAND_UI(ID_TOOL_GRAPHIC_TEXT, OnUpdateDrawingTool)
    ON_UPDATE_COMMAND_UI(ID_TOOL_TEXT, OnUpdateDrawingTool)
    ON_UPDATE_COMMAND_UI(ID_TOOL_CHART, OnUpdateDrawingTool)
    ON_UPDATE_COMMAND_UI(ID_TOOL_MAP, OnUpdateDrawingTool)
    ON_UPDATE_COMMAND_UI(ID_TOOL_NOTE, OnUpdateDrawingTool)
    ON_UPDATE_COMMAND_UI_RANGE(ID_LIBRARY_SHAPE_FIRST, ID_LIBRARY_SHAPE_LAST, OnUpdateDrawingTool)
    ON_UPDATE_COMMAND_UI(ID_FLYOUT_LINE_TOOLS, OnUpdateToolFlyout)
    ON_UPDATE_COMMAND_UI(ID_FLYOUT_SHAPE_TOOLS, OnUpdateToolFlyout)
    ON_UPDATE_COMMAND_UI(ID_FLYOUT_TEXT_TOOLS, OnUpdateToolFlyout)
    ON_UPDATE_COMMAND_UI(ID_FLYOUT_LIBRARY_SHAPES, OnUpdateToolFlyout)
    ON_COMMAND(ID_ZOOM_TOOL, OnZoomTool)
    ON_COMMAND(ID_ZOOM_OUT, OnZoomOut)
    ON_COMMAND(ID_ZOOM_ACTUAL_SIZE, OnZoomActualSize)
    ON_COMMAND(ID_ZOOM_TO_PAGE, OnZoomToPage)
    ON_COMMAND(ID_ZOOM_TO_SELECTION, OnZoomToSelection)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_TO_SELECTION, OnUpdateZoomToSelection)
    ON_COMMAND(ID_ZOOM_TO_ALL, OnZoomToAll)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_TO_ALL, OnUpdateZoomToAll)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateSelectAll)
    ON_COMMAND(ID_GRID_SETUP, OnGridSetup)
    ON_COMMAND(ID_GUIDELINES, OnGuidelines)
    ON_COMMAND(ID_RULERS_TOGGLE, OnToggleRulers)
    ON_UPDATE_COMMAND_UI(ID_RULERS_TOGGLE, OnUpdateToggleRulers)
    ON_COMMAND_RANGE(ID_OUTLINE_PROMOTE, ID_OUTLINE_MOVE_UP, OnOutlineCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_OUTLINE_PROMOTE, ID_OUTLINE_MOVE_UP, OnUpdateOutlineCommand)
END_MESSAGE_MAP()
// clang-format on

CPageView::CPageView() : CShowView(new CPageHandleHelper)
{
    m_nViewScale = 762000;
    SetScrollSizes(MM_TEXT, SIZE{0, 0});
}

CPageView::~CPageView()
{
    DeleteEditorSites();
    // A tab behaviour never handed to sheet tabs is still the view's.
    if (!m_bTabBehaviorGiven)
        delete m_pTabBehavior;
    if (WViewStatus* pStatus = ViewStatusBar())
        pStatus->ClearPageReports();
}

void CPageView::OnInitialUpdate()
{
    CShowView::OnInitialUpdate();
    CreateEditorSites();
    CreateTool(this, ToolPageSelect, 1);
    InstallDesktopBehaviors();
    ShowRulers();
    if (m_bPreview) {
        // Fit-page mode keeps its own scale, with the desktop centred and no scrolling.
        SetFitPage(TRUE);
        ScrollToPosition(CPoint(0, 0));
        ApplyZoom();
    } else {
        OnZoomToPage();
    }
}

void CPageView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CShowView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (bActivate) {
        SetDesktopTabBehavior();
        // A view may open on a selection (a file saved with one, a switch back from another
        // view): the bar reports it without waiting for the next change.
        RefreshStatusBar();
    }
}

void CPageView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (!GetActivePage())
        return;
    switch (lHint) {
    case HintPageFormats:
    case HintSelectionChanged:
    case HintGroupMembers:
    case HintStartTime:
    case HintEndTime: RefreshStatusBar(); break;
    // Undo and redo may bring back another fill, outline or size of the selected objects, and
    // another geometry, which a node-editing tool holds a copy of: left alone it would show
    // the undone shape's nodes and write that shape back with its next change.
    case CShowDoc::HintUndoRedo:
        RefreshStatusBar();
        RetakeEditorSelection();
        break;
    // A selected object took another fill, outline or size, as the object properties' Apply
    // gives it.
    case HintFrameAttribute:
        if (IsSelected(pHint))
            RefreshStatusBar();
        break;
    case CShowDoc::HintGuideline: drawGuidelineFeedback(this, dynamic_cast<CGuideline*>(pHint)); break;
    default: break;
    }
    CShowView::OnUpdate(pSender, lHint, pHint);
    if (lHint == HintSelectionChanged)
        RefreshGraphicProperties();
}

void CPageView::RefreshStatusBar()
{
    if (WViewStatus* pStatus = ViewStatusBar())
        pStatus->RefreshSelectionReports(this);
}

void CPageView::RefreshStatusSwatches()
{
    if (WViewStatus* pStatus = ViewStatusBar())
        pStatus->RefreshSwatches(this);
}

BOOL CPageView::IsSelected(const CObject* pDocItem) const
{
    auto* pThis = const_cast<CPageView*>(this);
    CFrameSelection* pSelection = pThis->GetSelection();
    auto* pFrame = dynamic_cast<const CFrame*>(pDocItem);
    return pSelection && pFrame && pSelection->HasMember(pFrame);
}

void CPageView::GetHitTolerance(SIZE* pSize)
{
    RECT box{0, 0, 5, 5};
    DPtoLPRect(&box);
    pSize->cx = std::abs(box.right - box.left);
    pSize->cy = std::abs(box.bottom - box.top);
}

BOOL CPageView::SelectFramesInRect(const WorldRect* pRect, BOOL bExtend)
{
    CFrameSelection* pSelection = GetSelection();
    if (!GetDocument())
        return FALSE;
    if (!bExtend && pSelection)
        pSelection->DeselectAll(1);
    CPageFrame* pPage = GetActivePage();
    if (!pPage || !pSelection)
        return FALSE;
    int nSelected = 0;
    for (int i = 0; i < pPage->GetChildCount(); ++i) {
        CFrame* pChild = pPage->GetChildAt(i);
        if (pChild && pChild->IsInsideRect(pRect, GetCurrentTime())) {
            pSelection->Select(pChild, 1, 0, 1);
            ++nSelected;
        }
    }
    pSelection->EndChange();
    return nSelected > 0;
}

CFrame* CPageView::FrameAtPoint(POINT pt, SIZE tolerance)
{
    CPageFrame* pPage = GetActivePage();
    if (!GetDocument() || !pPage)
        return nullptr;
    return pPage->FindChildAt(pt, tolerance, GetCurrentTime());
}

CRuntimeClass* CPageView::GetPageFrameClass()
{
    return RUNTIME_CLASS(CPageFrame);
}

BOOL CPageView::GetObjectRect(CObject* pObject, LONG /*nHint*/, WorldRect* pRect)
{
    auto* pFrame = dynamic_cast<CFrame*>(pObject);
    if (!pFrame)
        return FALSE;
    // A selection's rectangle is the union of its members at the time asked.
    pFrame->GetRectAtTime(pRect, GetCurrentTime());
    return TRUE;
}

BOOL CPageView::GetItemRect(CObject* pItem, LONG nHint, WorldRect* pRect)
{
    return GetObjectRect(pItem, nHint, pRect);
}

BOOL CPageView::DrawPage(CDrawEnv* pEnv, CPageFrame* pPage)
{
    return pPage && !pPage->Draw(pEnv);
}

SIZE CPageView::GetPageSize()
{
    CPageFormat* pFormat = GetPageFormat();
    if (!pFormat)
        return SIZE{0, 0};
    return SIZE{pFormat->GetPageWidth(), pFormat->GetPageHeight()};
}

BOOL CPageView::SnapToGuides(CGuidelineArray* pGuidelines, LONG nOrientation, POINT* pPoint)
{
    CShowDoc* pDoc = GetDocument();
    if (!pGuidelines || !pDoc)
        return FALSE;
    RECT tolerance{0, 0, pDoc->m_nSnapTolerance, 0};
    DPtoLPRect(&tolerance);
    const LONG nTolerance = std::abs(tolerance.right - tolerance.left);
    for (const CGuideline* pGuideline : *pGuidelines) {
        if (!pGuideline || pGuideline->GetOrientation() != nOrientation)
            continue;
        const LONG nPosition = pGuideline->GetPosition();
        if (nOrientation) {
            if (std::abs(pPoint->y - nPosition) <= nTolerance) {
                *pPoint = POINT{0, nPosition};
                return TRUE;
            }
        } else if (std::abs(pPoint->x - nPosition) <= nTolerance) {
            *pPoint = POINT{nPosition, 0};
            return TRUE;
        }
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Input: nothing reaches the tools in fit-page mode.

void CPageView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_bPreview)
        CShowView::OnLButtonDown(nFlags, point);
}

void CPageView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (!m_bPreview)
        CShowView::OnLButtonDblClk(nFlags, point);
}

void CPageView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bPreview)
        return;
    CShowView::OnLButtonUp(nFlags, point);
    RefreshStatusBar();
}

void CPageView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bPreview)
        return;
    if (WViewStatus* pStatus = ViewStatusBar())
        pStatus->ShowCursorPosition(this, point);
    CShowView::OnMouseMove(nFlags, point);
}

void CPageView::OnContextMenu(CWnd* pWnd, CPoint point)
{
    if (!m_bPreview)
        CShowView::OnContextMenu(pWnd, point);
}

void CPageView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE && CancelRulerDrag())
        return;
    CShowTool* pTool = GetCurrentTool();
    if (pTool && pTool->OnKeyDown(this, nChar, nRepCnt, nFlags))
        return;
    if (nChar == VK_DELETE) {
        CShowView::OnEditClear();
        return;
    }
    CShowView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CPageView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == ' ' && (::GetKeyState(VK_CONTROL) & 0x8000)) {
        CreateTool(this, ToolPageSelect, 1);
        return;
    }
    CShowView::OnChar(nChar, nRepCnt, nFlags);
}

void CPageView::OnUpdateSelectAll(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    CPageFrame* pPage = GetActivePage();
    pCmdUI->Enable(pPage && pPage->GetChildCount() > 0);
}

BOOL CPageView::flipPage(LONG nMode)
{
    CShowDoc* pDoc = GetDocument();
    CGroupFrame* pGroup = GetPageGroup();
    if (!pDoc || !pGroup)
        return FALSE;
    if (pGroup == pDoc->GetSlideGroup())
        return CSlideFlipBehavior(nMode, nullptr, this).Run();
    if (pGroup == pDoc->GetSpeakerNoteGroup())
        return CSpeakerNoteFlipBehavior(nMode, nullptr, this).Run();
    if (pGroup == pDoc->GetHandoutGroup())
        return CHandoutFlipBehavior(nMode, nullptr, this).Run();
    return FALSE;
}

void CPageView::OnNextPage()
{
    flipPage(WThingFlipBehavior::ModeNext);
}

void CPageView::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    const int nIndex = GetCurrentPageIndex();
    pCmdUI->Enable(nIndex >= 0 && nIndex < GetPageCount() - 1);
}

void CPageView::OnPreviousPage()
{
    flipPage(WThingFlipBehavior::ModePrevious);
}

void CPageView::OnUpdatePreviousPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetCurrentPageIndex() > 0);
}
