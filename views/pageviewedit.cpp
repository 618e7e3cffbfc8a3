// The page view's editing commands: ordering, grouping, fitting and duplicating the selection,
// and the fixed outline and fill values given to it. Each command goes to the current tool
// first; what changes the document is one named undo step.
#include "views/pageview.h"

#include "colour/colour.h"
#include "document/defaultattributes.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/geomtransactions.h"
#include "document/groupframe.h"
#include "document/pageframe.h"
#include "document/preferences.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "fills/outlinehandle.h"
#include "views/showtool.h"
#include "views/viewids.h"

#include <iterator>

namespace {

CFrameSelection* nonEmpty(CFrameSelection* pSelection)
{
    return pSelection && pSelection->GetChildCount() > 0 ? pSelection : nullptr;
}

// A member that is a media clip, an actor group or a sound, or follows an owner.
bool cannotGroup(CFrame* pFrame)
{
    return pFrame->IsKind(KindMCIFrame) || pFrame->IsKind(KindActorGroupFrame) ||
           pFrame->IsKind(KindSoundObjectFrame) || pFrame->GetOwner() != nullptr;
}

bool holdsMediaClip(const CFrameSelection* pSelection)
{
    for (int i = 0; i < pSelection->GetChildCount(); ++i) {
        CFrame* pMember = pSelection->GetChildAt(i);
        if (pMember && pMember->IsKind(KindMCIFrame))
            return true;
    }
    return false;
}

struct ArrangeMode {
    UINT nId;
    LONG nMode;
};
constexpr ArrangeMode kArrangeModes[] = {
    {ID_ARRANGE_TO_FRONT, CReorderInParentTransaction::ModeToFront},
    {ID_ARRANGE_TO_BACK, CReorderInParentTransaction::ModeToBack},
    {ID_ARRANGE_FORWARD, CReorderInParentTransaction::ModeForward},
    {ID_ARRANGE_BACKWARD, CReorderInParentTransaction::ModeBackward},
};

// The outline widths of the width commands, in world units (about 0.2, 2, 8, 16 and 24 points).
struct OutlineWidth {
    UINT nId;
    LONG nWidth;
};
constexpr OutlineWidth kOutlineWidths[] = {
    {ID_OUTLINE_WIDTH_HAIRLINE, 762},  {ID_OUTLINE_WIDTH_2PT, 7112},
    {ID_OUTLINE_WIDTH_8PT, 28194},     {ID_OUTLINE_WIDTH_16PT, 56388},
    {ID_OUTLINE_WIDTH_24PT, 84582},
};

// An RGB colour value of the palette type the colour commands use.
ColorValue rgbValue(BYTE r, BYTE g, BYTE b)
{
    ColorValue value = {};
    value.model = ClrModelRGB;
    value.paletteType = 5;
    value.comp[0] = b;
    value.comp[1] = g;
    value.comp[2] = r;
    return value;
}

// A copy of the first selected frame's fill or outline handle; null without a selection or
// a handle.
template <class Handle>
Handle* copyOfFirst(CFrameSelection* pSelection, Handle* (CFrame::*pGet)(),
                    Handle* (*pCopy)(const Handle&))
{
    CFrame* pFirst = pSelection ? pSelection->GetChildAt(0) : nullptr;
    Handle* pCurrent = pFirst ? (pFirst->*pGet)() : nullptr;
    return pCurrent ? pCopy(*pCurrent) : nullptr;
}

// The default-attribute command of each outline and fill command, for an empty selection.
struct DefaultCommand {
    UINT nId;
    BOOL (CPreferences::*pfnChange)(CWnd*, CDefaultAttributeEditor&);
};
constexpr DefaultCommand kDefaultCommands[] = {
    {ID_OUTLINE_PEN, &CPreferences::EditDefaultOutlinePen},
    {ID_OUTLINE_COLOR, &CPreferences::EditDefaultOutlineColor},
    {ID_OUTLINE_WHITE, &CPreferences::SetDefaultOutlineWhite},
    {ID_OUTLINE_BLACK, &CPreferences::SetDefaultOutlineBlack},
    {ID_OUTLINE_NONE, &CPreferences::SetDefaultNoOutline},
    {ID_FILL_UNIFORM, &CPreferences::EditDefaultUniformFill},
    {ID_FILL_FOUNTAIN, &CPreferences::EditDefaultFountainFill},
    {ID_FILL_TWO_COLOR_PATTERN, &CPreferences::EditDefaultFillType7},
    {ID_FILL_FULL_COLOR_PATTERN, &CPreferences::EditDefaultFillType9},
    {ID_FILL_TEXTURE, &CPreferences::EditDefaultFillType11},
    {ID_FILL_VECTOR_PATTERN, &CPreferences::EditDefaultFillType10},
    {ID_FILL_WHITE, &CPreferences::SetDefaultFillWhite},
    {ID_FILL_BLACK, &CPreferences::SetDefaultFillBlack},
    {ID_FILL_GREY, &CPreferences::SetDefaultFillGrey},
    {ID_FILL_NONE, &CPreferences::SetDefaultNoFill},
};

// With nothing selected an outline or fill command changes the document's defaults for new
// objects; true when the command was one of those (whether or not a default changed).
bool changeDefaults(CShowDoc* pDoc, CWnd* pView, UINT nId)
{
    CPreferences* pSettings = pDoc ? pDoc->GetPreferences() : nullptr;
    if (!pSettings)
        return false;
    CDefaultAttributeEditor* pEditor = DefaultAttributeEditor();
    for (const OutlineWidth& width : kOutlineWidths)
        if (width.nId == nId) {
            if (pEditor)
                pSettings->SetDefaultOutlineWidth(pView, width.nWidth, *pEditor);
            return true;
        }
    for (const DefaultCommand& command : kDefaultCommands)
        if (command.nId == nId) {
            if (pEditor)
                (pSettings->*command.pfnChange)(pView, *pEditor);
            return true;
        }
    return false;
}

// Every editing command ends with the status bar's swatches shown afresh, whichever way it
// leaves.
struct SwatchRefresh {
    CPageView* pView;
    explicit SwatchRefresh(CPageView* pPageView) : pView(pPageView) {}
    ~SwatchRefresh() { pView->RefreshStatusSwatches(); }
    SwatchRefresh(const SwatchRefresh&) = delete;
    SwatchRefresh& operator=(const SwatchRefresh&) = delete;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Arrangement

void CPageView::OnArrange(UINT nId)
{
    const SwatchRefresh refresh(this);
    if (OfferCommand(nId))
        return;
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = nonEmpty(GetSelection());
    if (!pDoc || !pSelection)
        return;
    for (const ArrangeMode& mode : kArrangeModes) {
        if (mode.nId != nId)
            continue;
        auto* pReorder = new CReorderInParentTransaction(mode.nMode, pSelection, pDoc);
        pDoc->BeginUndoStep(IDS_UNDO_ORDER);
        pReorder->Do(this);
        pDoc->AddTransaction(pReorder);
        return;
    }
}

void CPageView::OnUpdateArrange(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    CPageFrame* pPage = GetActivePage();
    CFrameSelection* pSelection = nonEmpty(GetSelection());
    // Nothing could move relative to the others when every child is selected.
    pCmdUI->Enable(pPage && pSelection && pPage->GetChildCount() > 1 &&
                   pSelection->GetChildCount() != pPage->GetChildCount());
}

void CPageView::OnGroup()
{
    const SwatchRefresh refresh(this);
    if (OfferCommand(ID_ARRANGE_GROUP))
        return;
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = nonEmpty(GetSelection());
    if (!pDoc || !pSelection)
        return;
    auto* pGroup = new CGroupTransaction(pSelection, GetActivePage(), pDoc);
    pDoc->BeginUndoStep(IDS_UNDO_GROUP);
    pGroup->Do(this);
    pDoc->AddTransaction(pGroup);
    // The group takes the members' place in the selection without a selection notice.
    RefreshStatusBar();
}

void CPageView::OnUpdateGroup(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    CFrameSelection* pSelection = GetSelection();
    BOOL bEnable = pSelection && pSelection->GetChildCount() > 1;
    for (int i = 0; bEnable && i < pSelection->GetChildCount(); ++i) {
        CFrame* pMember = pSelection->GetChildAt(i);
        if (!pMember || cannotGroup(pMember))
            bEnable = FALSE;
    }
    pCmdUI->Enable(bEnable);
}

void CPageView::OnUngroup()
{
    const SwatchRefresh refresh(this);
    if (OfferCommand(ID_ARRANGE_UNGROUP))
        return;
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = nonEmpty(GetSelection());
    if (!pDoc || !pSelection)
        return;
    auto* pUngroup = new CUngroupTransaction(pSelection, pDoc);
    pDoc->BeginUndoStep(IDS_UNDO_UNGROUP);
    pUngroup->Do(this);
    pDoc->AddTransaction(pUngroup);
}

void CPageView::OnUpdateUngroup(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    CFrameSelection* pSelection = nonEmpty(GetSelection());
    pCmdUI->Enable(pSelection && dynamic_cast<CGroupFrame*>(pSelection->GetChildAt(0)) != nullptr);
}

void CPageView::OnFitToPage()
{
    const SwatchRefresh refresh(this);
    if (OfferCommand(ID_ARRANGE_FIT_TO_PAGE))
        return;
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = nonEmpty(GetSelection());
    if (!pDoc || !pSelection)
        return;
    // The selection tool first, as every fit does.
    CreateTool(this, ToolPageSelect, 1);
    auto* pFit = new CFitToTransaction(pSelection, GetPageSize(), pDoc);
    pDoc->BeginUndoStep(IDS_UNDO_FIT_TO_PAGE);
    pFit->Do(this);
    pDoc->AddTransaction(pFit);
}

void CPageView::OnUpdateFitToPage(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    pCmdUI->Enable(nonEmpty(GetSelection()) != nullptr);
}

void CPageView::OnDuplicate()
{
    const SwatchRefresh refresh(this);
    if (OfferCommand(ID_EDIT_DUPLICATE))
        return;
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = nonEmpty(GetSelection());
    if (!pDoc || !pSelection)
        return;
    // Duplicate opens its step before the transaction is built.
    pDoc->BeginUndoStep(IDS_UNDO_DUPLICATE);
    auto* pClone = new CCloneTransaction(pSelection, GetActivePage(), pDoc, 0);
    pClone->Do(this);
    pDoc->AddTransaction(pClone);
}

void CPageView::OnUpdateDuplicate(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    CFrameSelection* pSelection = nonEmpty(GetSelection());
    pCmdUI->Enable(pSelection && !holdsMediaClip(pSelection));
}

// Combine, break apart and convert to curves replace the selected frames by new ones.
void CPageView::OnShapeCommand(UINT nId)
{
    const SwatchRefresh refresh(this);
    if (OfferCommand(nId))
        return;
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = nonEmpty(GetSelection());
    if (!pDoc || !pSelection)
        return;
    CTransaction* pReplace = nullptr;
    if (nId == ID_ARRANGE_CONVERT_TO_CURVES) {
        // Convert to curves opens its step before the transaction is built.
        pDoc->BeginUndoStep(IDS_UNDO_CONVERT_TO_CURVES);
        pReplace = new CToCurveTransaction(pSelection, GetActivePage(), pDoc);
    } else if (nId == ID_ARRANGE_COMBINE) {
        pReplace = new CCombineTransaction(pSelection, GetActivePage(), pDoc);
        pDoc->BeginUndoStep(IDS_UNDO_COMBINE);
    } else {
        pReplace = new CBreakApartTransaction(pSelection, GetActivePage(), pDoc);
        pDoc->BeginUndoStep(IDS_UNDO_BREAK_APART);
    }
    const int bDone = pReplace->Do(this);
    pDoc->AddTransaction(pReplace);
    if (bDone && nId == ID_ARRANGE_BREAK_APART)
        CreateTool(this, ToolPageSelect, 1);
    // Removing the combined frames announced a change of the selection, which lifts the
    // handles; the combined frame goes in without a word. The change is ended here, so that
    // the handles come back around the new frame.
    if (bDone && nId == ID_ARRANGE_COMBINE)
        pSelection->EndChange();
}

void CPageView::OnUpdateShapeCommand(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    CFrameSelection* pSelection = nonEmpty(GetSelection());
    int bEnable = 0;
    if (pSelection && pCmdUI->m_nID == ID_ARRANGE_COMBINE)
        bEnable = pSelection->CanCombine();
    else if (pSelection && pCmdUI->m_nID == ID_ARRANGE_BREAK_APART)
        bEnable = pSelection->CanBreakApart();
    else if (pSelection)
        bEnable = pSelection->CanConvertToCurve();
    pCmdUI->Enable(bEnable);
}

// ---------------------------------------------------------------------------------------------
// Outline and fill values

// Without a selection the outline and fill commands change the document's default outline and
// fill through its settings object.
void CPageView::OnOutlineValue(UINT nId)
{
    const SwatchRefresh refresh(this);
    if (OfferCommand(nId))
        return;
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = nonEmpty(GetSelection());
    if (!pSelection) {
        changeDefaults(pDoc, this, nId);
        return;
    }
    WOutlineHandle* pCopy =
        copyOfFirst(pSelection, &CFrame::GetOutline, &WOutlineHandle::WOutlineHandleCopy);
    if (!pDoc || !pCopy) {
        delete pCopy;
        return;
    }
    int bDone = 0;
    if (nId == ID_OUTLINE_NONE) {
        bDone = pCopy->SetNone();
    } else if (nId == ID_OUTLINE_WHITE || nId == ID_OUTLINE_BLACK) {
        const BYTE level = nId == ID_OUTLINE_WHITE ? 255 : 0;
        const ColorValue colour = rgbValue(level, level, level);
        bDone = pCopy->SetColor(&colour);
    } else {
        for (const OutlineWidth& width : kOutlineWidths)
            if (width.nId == nId)
                bDone = pCopy->SetWidth(width.nWidth);
    }
    if (!bDone) {
        delete pCopy;
        return;
    }
    pDoc->BeginUndoStep(IDS_UNDO_OUTLINE);
    // Every member takes a copy of its own.
    pSelection->SetOutline(pCopy);
}

void CPageView::OnFillValue(UINT nId)
{
    const SwatchRefresh refresh(this);
    if (OfferCommand(nId))
        return;
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = nonEmpty(GetSelection());
    if (!pSelection) {
        changeDefaults(pDoc, this, nId);
        return;
    }
    WFillHandle* pCopy = copyOfFirst(pSelection, &CFrame::GetFill, &WFillHandle::WFillHandleCopy);
    if (!pDoc || !pCopy) {
        delete pCopy;
        return;
    }
    if (nId == ID_FILL_NONE) {
        if (!pCopy->SetNone()) {
            delete pCopy;
            return;
        }
        pDoc->BeginUndoStep(IDS_UNDO_FILL);
        pSelection->SetFill(pCopy);
        return;
    }
    // The fixed colours open their step first; a fill that is neither uniform nor empty is
    // emptied before it takes the colour as a uniform fill.
    pDoc->BeginUndoStep(IDS_UNDO_FILL);
    const BYTE level = nId == ID_FILL_WHITE ? 255 : nId == ID_FILL_GREY ? 127 : 0;
    const ColorValue colour = rgbValue(level, level, level);
    if (pCopy->GetType() != FillTypeUniform && pCopy->GetType() != FillTypeNone)
        pCopy->SetNone();
    if (!pCopy->SetUniformColor(&colour)) {
        delete pCopy;
        return;
    }
    pSelection->SetFill(pCopy);
}

// The editors: each runs on a copy of the first selected frame's outline or fill and opens its
// undo step only after the dialog's OK; a cancelled dialog changes nothing.
void CPageView::OnAttributeEditor(UINT nId)
{
    const SwatchRefresh refresh(this);
    if (OfferCommand(nId))
        return;
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = nonEmpty(GetSelection());
    if (!pSelection) {
        changeDefaults(pDoc, this, nId);
        return;
    }
    if (!pDoc)
        return;
    if (nId == ID_OUTLINE_PEN || nId == ID_OUTLINE_COLOR) {
        WOutlineHandle* pCopy = copyOfFirst(pSelection, &CFrame::GetOutline, &WOutlineHandle::WOutlineHandleCopy);
        if (!pCopy)
            return;
        if (!(nId == ID_OUTLINE_PEN ? pCopy->EditPen(m_hWnd) : pCopy->EditColor(m_hWnd))) {
            delete pCopy;
            return;
        }
        pDoc->BeginUndoStep(IDS_UNDO_OUTLINE);
        pSelection->SetOutline(pCopy);
        return;
    }
    WFillHandle* pCopy = copyOfFirst(pSelection, &CFrame::GetFill, &WFillHandle::WFillHandleCopy);
    if (!pCopy)
        return;
    int bDone = 0;
    UINT nUndo = IDS_UNDO_FILL;
    if (nId == ID_FILL_UNIFORM) {
        bDone = pCopy->EditUniform(m_hWnd);
    } else if (nId == ID_FILL_FOUNTAIN) {
        bDone = pCopy->EditFountain(m_hWnd, 0);
        nUndo = IDS_UNDO_FOUNTAIN;
    } else if (nId == ID_FILL_TWO_COLOR_PATTERN) {
        bDone = pCopy->EditTwoColorPattern(m_hWnd);
        nUndo = IDS_UNDO_TWO_COLOR_PATTERN;
    } else if (nId == ID_FILL_TEXTURE) {
        bDone = pCopy->EditTexture(m_hWnd, 256, 256);
        nUndo = IDS_UNDO_TEXTURE;
    } else if (nId == ID_FILL_FULL_COLOR_PATTERN) {
        bDone = pCopy->EditFullColorPattern(m_hWnd);
        nUndo = IDS_UNDO_FULL_COLOR_PATTERN;
    } else if (nId == ID_FILL_VECTOR_PATTERN) {
        bDone = pCopy->EditVectorPattern(m_hWnd);
        nUndo = IDS_UNDO_VECTOR_PATTERN;
    }
    if (!bDone) {
        delete pCopy;
        return;
    }
    pDoc->BeginUndoStep(nUndo);
    pSelection->SetFill(pCopy);
}

void CPageView::OnUpdateEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
