#include "views/sorterview.h"

#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/grouppageframe.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "views/viewids.h"

IMPLEMENT_DYNCREATE(CSorterView, CThumbnailView)

namespace {
constexpr UINT kKeypadPlus = 0x6B;
} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CSorterView, CThumbnailView)
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
    ON_COMMAND(ID_SORTER_NOTHING, OnNothing)
    ON_UPDATE_COMMAND_UI(ID_SORTER_NOTHING, OnUpdateNothing)
    ON_COMMAND(ID_SORTER_SLIDE_PROPERTIES, OnSlideProperties)
    ON_UPDATE_COMMAND_UI(ID_SORTER_SLIDE_PROPERTIES, OnUpdateSlideProperties)
    ON_COMMAND(ID_SORTER_INCLUDE_IN_SHOW, OnIncludeInShow)
    ON_UPDATE_COMMAND_UI(ID_SORTER_INCLUDE_IN_SHOW, OnUpdateNothing)
    ON_COMMAND(ID_SORTER_SHOW_TIMINGS, OnToggleTimings)
    ON_UPDATE_COMMAND_UI(ID_SORTER_SHOW_TIMINGS, OnUpdateToggleTimings)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
    ON_COMMAND(ID_EDIT_DUPLICATE, OnDuplicate)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DUPLICATE, OnUpdateDuplicate)
END_MESSAGE_MAP()
// clang-format on

void CSorterView::OnInitialUpdate()
{
    CShowDoc* pDoc = GetDocument();
    SetPageGroup(pDoc ? pDoc->GetSlideGroup() : nullptr);
    CThumbnailView::OnInitialUpdate();
    if (pDoc && m_pPageGroup && m_pPageGroup->GetOwnSelection() && pDoc->GetCurrentSlide())
        m_pPageGroup->GetOwnSelection()->Select(pDoc->GetCurrentSlide(), 0, 1, 0);
    // The timings choice travels with the document from one sorter window to the next.
    if (CPreferences* pPreferences = pDoc ? pDoc->GetPreferences() : nullptr)
        SetShowTimings(pPreferences->m_bSorterToggle != 0);
}

void CSorterView::OnDestroy()
{
    CThumbnailView::OnDestroy();
    CShowDoc* pDoc = GetDocument();
    if (CPreferences* pPreferences = pDoc ? pDoc->GetPreferences() : nullptr)
        pPreferences->m_bSorterToggle = GetShowTimings() ? 1 : 0;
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

void CSorterView::OnNothing()
{
}

void CSorterView::OnUpdateNothing(CCmdUI* /*pCmdUI*/)
{
}

void CSorterView::OnSlideProperties()
{
    PostMessage(WM_COMMAND, ID_SLIDE_PROPERTIES_PAGE, 0);
}

void CSorterView::OnUpdateSlideProperties(CCmdUI* pCmdUI)
{
    CFrameSelection* pSelection = GetSelection();
    pCmdUI->Enable(pSelection && pSelection->GetChildCount() > 0);
}

void CSorterView::OnIncludeInShow()
{
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = GetSelection();
    CFrame* pFirst = pSelection && pSelection->GetChildCount() > 0 ? pSelection->GetChildAt(0)
                                                                   : nullptr;
    if (!pDoc || !pFirst)
        return;
    const int nMark = pFirst->GetOptionFlag() ? 0 : 1;
    pDoc->BeginUndoStep(ID_SORTER_INCLUDE_IN_SHOW);
    for (int i = 0; i < pSelection->GetChildCount(); ++i)
        if (CFrame* pSlide = pSelection->GetChildAt(i))
            pSlide->SetOptionFlag(nMark);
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

void CSorterView::OnDuplicate()
{
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = GetSelection();
    if (!pDoc || !pSelection || !m_pPageGroup || pSelection->GetChildCount() == 0)
        return;
    CFrameSelection copies;
    CFrame* pLast = nullptr;
    for (int i = 0; i < m_pPageGroup->GetChildCount(); ++i) {
        CFrame* pSlide = m_pPageGroup->GetChildAt(i);
        if (!pSelection->HasMember(pSlide))
            continue;
        pLast = pSlide;
        if (CFrame* pCopy = pSlide->Clone()) {
            copies.Select(pCopy, 1, 0, 1);
            pCopy->Release();
        }
    }
    if (copies.GetChildCount() == 0)
        return;
    pDoc->BeginUndoStep(IDS_UNDO_DUPLICATE);
    auto* pInsert = new CInsertTransaction(&copies, m_pPageGroup, m_pPageGroup->GetNextChild(pLast), 0, pDoc, 1, 1);
    if (!pInsert->Do(this)) {
        delete pInsert;
        return;
    }
    pDoc->AddTransaction(pInsert);
    pSelection->DeselectAll(1);
    for (int i = 0; i < copies.GetChildCount(); ++i)
        pSelection->Select(copies.GetChildAt(i), 1, 1, 1);
}

void CSorterView::OnUpdateDuplicate(CCmdUI* pCmdUI)
{
    CFrameSelection* pSelection = GetSelection();
    pCmdUI->Enable(pSelection && pSelection->GetChildCount() > 0);
}
