#include "views/layoutview.h"

#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/pageframe.h"
#include "platform/framework/msgmap.h"
#include "views/viewids.h"

IMPLEMENT_DYNCREATE(CLayoutView, CPageView)
IMPLEMENT_DYNCREATE(CSlideLayoutView, CLayoutView)
IMPLEMENT_DYNCREATE(CHandoutLayoutView, CLayoutView)
IMPLEMENT_DYNCREATE(CSpeakerNoteLayoutView, CLayoutView)

// Drawing tools, grouping, combining, flyouts, text on a path, insertion, the clipboard,
// duplicating and library shapes are disabled; five commands only say they are not available.
// clang-format off
BEGIN_MESSAGE_MAP(CLayoutView, CPageView)
    ON_UPDATE_COMMAND_UI_RANGE(53414, 53415, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(152, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(32854, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(32886, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(32888, 32889, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(32891, 32892, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(32913, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(32902, 32904, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(32981, 32983, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(61225, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(32828, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(33017, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(57856, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(33003, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(33080, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(57634, 57635, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(57637, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(57639, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(32862, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(33125, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(33178, 33201, OnUpdateDisabled)
    ON_COMMAND_RANGE(32879, 32879, OnNotAvailable)
    ON_COMMAND_RANGE(32979, 32979, OnNotAvailable)
    // Enabled here, over the character sheet's update of the base view.
    ON_UPDATE_COMMAND_UI(32979, OnUpdateAlwaysEnabled)
    ON_COMMAND_RANGE(33073, 33075, OnNotAvailable)
END_MESSAGE_MAP()
// clang-format on

CRuntimeClass* CLayoutView::GetPageFrameClass()
{
    return RUNTIME_CLASS(CLayoutPageFrame);
}

CGroupPageFrame* CLayoutView::GetSlideLayoutGroup()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSlideLayoutGroup() : nullptr;
}

void CLayoutView::OnUpdateDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

// ---------------------------------------------------------------------------------------------

CPageFrame* CSlideLayoutView::GetActivePage()
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc)
        return nullptr;
    CPageFrame* pSlide = pDoc->GetCurrentSlide();
    if (pSlide && pSlide->GetLayout())
        return pSlide->GetLayout();
    return pDoc->GetDefaultSlideLayout();
}

CGuidelineArray* CSlideLayoutView::GetGuidelines()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSlideGuidelines() : nullptr;
}

CPageFormat* CSlideLayoutView::GetPageFormat()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSlideFormat() : nullptr;
}

CPageFrame* CHandoutLayoutView::GetActivePage()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetDefaultHandoutLayout() : nullptr;
}

CGuidelineArray* CHandoutLayoutView::GetGuidelines()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetHandoutGuidelines() : nullptr;
}

CPageFormat* CHandoutLayoutView::GetPageFormat()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetHandoutFormat() : nullptr;
}

CGroupPageFrame* CHandoutLayoutView::GetSlideLayoutGroup()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetHandoutLayoutGroup() : nullptr;
}

CPageFrame* CSpeakerNoteLayoutView::GetActivePage()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetDefaultSpeakerNoteLayout() : nullptr;
}

CGuidelineArray* CSpeakerNoteLayoutView::GetGuidelines()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSpeakerNoteGuidelines() : nullptr;
}

CPageFormat* CSpeakerNoteLayoutView::GetPageFormat()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSpeakerNoteFormat() : nullptr;
}

CGroupPageFrame* CSpeakerNoteLayoutView::GetSlideLayoutGroup()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSpeakerNoteLayoutGroup() : nullptr;
}
