#include "views/speakerview.h"

#include "platform/framework/app.h"
#include "document/noteframe.h"
#include "document/notesgrouppageframe.h"
#include "document/pageframe.h"
#include "views/viewids.h"

IMPLEMENT_DYNCREATE(CSpeakerView, CNoteView)

CPageFrame* CSpeakerView::GetActivePage()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetCurrentSpeakerNote() : nullptr;
}

CGuidelineArray* CSpeakerView::GetGuidelines()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSpeakerNoteGuidelines() : nullptr;
}

CRuntimeClass* CSpeakerView::GetPageFrameClass()
{
    return RUNTIME_CLASS(CSpeakerNoteFrame);
}

CPageFormat* CSpeakerView::GetPageFormat()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSpeakerNoteFormat() : nullptr;
}

CGroupFrame* CSpeakerView::GetPageGroup()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSpeakerNoteGroup() : nullptr;
}

CString CSpeakerView::GetViewTitle()
{
    CString title;
    AfxLoadString(IDS_SPEAKER_VIEW_TITLE, title);
    return title;
}

// Selecting through the tabs re-selects the page even when it is current already.
void CSpeakerView::SelectPage(int nIndex)
{
    if (CShowDoc* pDoc = GetDocument())
        pDoc->SelectSpeakerNote(nIndex);
}

int CSpeakerView::GetCurrentPageIndex()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetCurrentSpeakerNoteIndex() : -1;
}

int CSpeakerView::GetPageCount()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSpeakerNoteCount() : 0;
}

CLayoutPageFrame* CSpeakerView::GetNotesLayoutGroup()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetDefaultSpeakerNoteLayout() : nullptr;
}
