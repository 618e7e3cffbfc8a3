#include "views/handoutview.h"

#include "platform/framework/app.h"
#include "document/noteframe.h"
#include "document/notesgrouppageframe.h"
#include "document/pageframe.h"
#include "views/viewids.h"

IMPLEMENT_DYNCREATE(CHandoutView, CNoteView)

CPageFrame* CHandoutView::GetActivePage()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetCurrentHandout() : nullptr;
}

CGuidelineArray* CHandoutView::GetGuidelines()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetHandoutGuidelines() : nullptr;
}

CRuntimeClass* CHandoutView::GetPageFrameClass()
{
    return RUNTIME_CLASS(CHandoutFrame);
}

CPageFormat* CHandoutView::GetPageFormat()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetHandoutFormat() : nullptr;
}

CGroupFrame* CHandoutView::GetPageGroup()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetHandoutGroup() : nullptr;
}

CString CHandoutView::GetViewTitle()
{
    CString title;
    AfxLoadString(IDS_HANDOUT_VIEW_TITLE, title);
    return title;
}

// Selecting through the tabs re-selects the page even when it is current already.
void CHandoutView::SelectPage(int nIndex)
{
    if (CShowDoc* pDoc = GetDocument())
        pDoc->SelectHandout(nIndex);
}

int CHandoutView::GetCurrentPageIndex()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetCurrentHandoutIndex() : -1;
}

int CHandoutView::GetPageCount()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetHandoutCount() : 0;
}

CLayoutPageFrame* CHandoutView::GetNotesLayoutGroup()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetDefaultHandoutLayout() : nullptr;
}
