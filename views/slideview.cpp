#include "views/slideview.h"

#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "document/grouppageframe.h"
#include "document/pageframe.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/slideframe.h"
#include "views/viewdialogs.h"
#include "views/viewids.h"

IMPLEMENT_DYNCREATE(CSlideView, CPageView)

namespace {
constexpr UINT ID_TEXT_PROPERTIES = 32883;
} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CSlideView, CPageView)
    ON_COMMAND(ID_PAGE_NEXT, OnNextPage)
    ON_UPDATE_COMMAND_UI(ID_PAGE_NEXT, OnUpdateNextPage)
    ON_COMMAND(ID_PAGE_PREVIOUS, OnPreviousPage)
    ON_UPDATE_COMMAND_UI(ID_PAGE_PREVIOUS, OnUpdatePreviousPage)
    ON_COMMAND_RANGE(ID_SLIDE_NOT_HERE, ID_SLIDE_NOT_HERE, OnNotAvailable)
    ON_COMMAND(ID_TEXT_PROPERTIES, OnTextProperties)
END_MESSAGE_MAP()
// clang-format on

CSlideView::CSlideView() = default;

void CSlideView::OnTextProperties()
{
    // A copy of the selection: the sheet runs modally while the selection may change.
    CFrameSelection* pSelection = GetSelection();
    CFrameSelection* pCopy = pSelection ? pSelection->CloneSelection() : nullptr;
    auto* pFrame = pCopy ? dynamic_cast<CDrawObjectFrame*>(pCopy->GetFirstChild()) : nullptr;
    if (const auto pfnSheet = GetViewDialogs().pfnTextProperties)
        pfnSheet(this, pFrame ? pFrame->GetContent() : nullptr);
    if (pCopy)
        pCopy->Release();
}


CPageFrame* CSlideView::GetActivePage()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetCurrentSlide() : nullptr;
}

CGuidelineArray* CSlideView::GetGuidelines()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSlideGuidelines() : nullptr;
}

CRuntimeClass* CSlideView::GetPageFrameClass()
{
    return RUNTIME_CLASS(CSlideFrame);
}

CPageFormat* CSlideView::GetPageFormat()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSlideFormat() : nullptr;
}

CGroupFrame* CSlideView::GetPageGroup()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSlideGroup() : nullptr;
}

CString CSlideView::GetViewTitle()
{
    CString title;
    AfxLoadString(IDS_SLIDE_VIEW_TITLE, title);
    return title;
}

void CSlideView::SelectPage(int nIndex)
{
    CShowDoc* pDoc = GetDocument();
    if (pDoc && nIndex != pDoc->GetCurrentSlideIndex())
        pDoc->SelectSlide(nIndex);
}

int CSlideView::GetCurrentPageIndex()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetCurrentSlideIndex() : -1;
}

int CSlideView::GetPageCount()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSlideCount() : 0;
}
