#include "document/notestransactions.h"

#include "document/backgroundpageframe.h"
#include "document/layoutpageframe.h"
#include "document/noteframe.h"
#include "document/showdoc.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CCreateSpeakerNoteTransaction, CCreateTransaction, 1)
IMPLEMENT_SERIAL(CCreateHandoutTransaction, CCreateTransaction, 1)

CFrame* CCreateNotesPageTransaction::CreateFrame()
{
    CNoteFrame* pPage = NewPage();
    AttachToHistory(pPage);
    pPage->ChangeLayout(m_pLayout, 0);
    if (CShowDoc* pDocument = GetDocument()) {
        const bool bHandout = pPage->IsKindOf(RUNTIME_CLASS(CHandoutFrame));
        pPage->SetPageFormat(bHandout ? pDocument->GetHandoutFormat()
                                      : pDocument->GetSpeakerNoteFormat());
        pPage->SetBackground(bHandout ? pDocument->GetDefaultHandoutBackground()
                                      : pDocument->GetDefaultSpeakerNoteBackground());
    }
    return pPage;
}

CNoteFrame* CCreateSpeakerNoteTransaction::NewPage() const
{
    return new CSpeakerNoteFrame;
}

CNoteFrame* CCreateHandoutTransaction::NewPage() const
{
    return new CHandoutFrame;
}
