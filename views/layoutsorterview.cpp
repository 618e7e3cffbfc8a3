#include "views/layoutsorterview.h"

#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/notesgrouppageframe.h"
#include "document/showdoc.h"
#include "platform/framework/app.h"

IMPLEMENT_DYNCREATE(CLayoutSorterView, CThumbnailView)
IMPLEMENT_DYNCREATE(CSlideLayoutSorterView, CLayoutSorterView)
IMPLEMENT_DYNCREATE(CSpeakerNoteLayoutSorterView, CLayoutSorterView)
IMPLEMENT_DYNCREATE(CHandoutLayoutSorterView, CLayoutSorterView)

void CLayoutSorterView::OnInitialUpdate()
{
    CShowDoc* pDoc = GetDocument();
    if (pDoc && m_nKind != KindNone) {
        CGroupFrame* pGroup = m_nKind == KindSlide         ? pDoc->GetSlideLayoutGroup()
                              : m_nKind == KindSpeakerNote ? pDoc->GetSpeakerNoteLayoutGroup()
                                                           : pDoc->GetHandoutLayoutGroup();
        SetPageGroup(pGroup);
    }
    CThumbnailView::OnInitialUpdate();
}

CRuntimeClass* CLayoutSorterView::GetPageFrameClass()
{
    return RUNTIME_CLASS(CLayoutPageFrame);
}

CString CLayoutSorterView::GetLabelPrefix()
{
    if (m_nKind == KindNone)
        return CThumbnailView::GetLabelPrefix();
    CString text;
    AfxLoadString(m_nKind == KindSlide         ? IDS_SLIDE_LABEL
                  : m_nKind == KindSpeakerNote ? IDS_SPEAKER_NOTE_LABEL
                                               : IDS_HANDOUT_LABEL,
                  text);
    return text;
}

CPageFormat* CLayoutSorterView::GetPageFormat()
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc || m_nKind == KindNone)
        return nullptr;
    return m_nKind == KindSlide         ? pDoc->GetSlideFormat()
           : m_nKind == KindSpeakerNote ? pDoc->GetSpeakerNoteFormat()
                                        : pDoc->GetHandoutFormat();
}
