#include "views/sorterview.h"

#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/grouppageframe.h"
#include "document/slideframe.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "tools/showtool.h"
#include "views/viewids.h"

IMPLEMENT_DYNCREATE(CSorterView, CThumbnailView)

namespace {
constexpr UINT IDS_UNDO_DROP = 200;
constexpr UINT kKeypadPlus = 0x6B;
} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CSorterView, CThumbnailView)
    ON_WM_KEYDOWN()
    ON_COMMAND(ID_SORTER_SHOW_TIMINGS, OnToggleTimings)
    ON_UPDATE_COMMAND_UI(ID_SORTER_SHOW_TIMINGS, OnUpdateToggleTimings)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
END_MESSAGE_MAP()
// clang-format on

void CSorterView::OnInitialUpdate()
{
    CShowDoc* pDoc = GetDocument();
    SetPageGroup(pDoc ? pDoc->GetSlideGroup() : nullptr);
    CreateTool(this, ToolThumbnail, 0);
    CThumbnailView::OnInitialUpdate();
    if (pDoc && m_pPageGroup && m_pPageGroup->GetOwnSelection() && pDoc->GetCurrentSlide())
        m_pPageGroup->GetOwnSelection()->Select(pDoc->GetCurrentSlide(), 0, 1, 0);
    // FIXME: the show-timings flag travels in the document's preferences once they keep it.
}

CRuntimeClass* CSorterView::GetPageFrameClass()
{
    return RUNTIME_CLASS(CSlideFrame);
}

CString CSorterView::GetLabelPrefix()
{
    CString text;
    AfxLoadString(IDS_SORTER_LABEL, text);
    return text;
}

CPageFormat* CSorterView::GetPageFormat()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSlideFormat() : nullptr;
}

BOOL CSorterView::MoveSelectionBefore(CFrame* pReference)
{
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = GetSelection();
    if (!pDoc || !pSelection || pSelection->GetChildCount() == 0 ||
        (pReference && pSelection->HasMember(pReference)))
        return FALSE;
    pDoc->BeginUndoStep(IDS_UNDO_DROP);
    auto* pMove = new CReorderInParentTransaction(pSelection, pReference, pDoc);
    pMove->Do(this);
    pDoc->AddTransaction(pMove);
    Invalidate(TRUE);
    return TRUE;
}

void CSorterView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_DELETE) {
        OnEditClear();
        return;
    }
    if (nChar == kKeypadPlus)
        return;
    CThumbnailView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CSorterView::OnToggleTimings()
{
    SetShowTimings(!GetShowTimings());
    UpdateScrollSizes();
    Invalidate(TRUE);
}

void CSorterView::OnUpdateToggleTimings(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(!GetShowTimings());
}

void CSorterView::OnSelectAll()
{
    CFrameSelection* pSelection = GetSelection();
    if (!pSelection || !m_pPageGroup)
        return;
    pSelection->SelectChildrenOf(m_pPageGroup, 0);
    DrawVisibleItems(nullptr, TRUE);
}
