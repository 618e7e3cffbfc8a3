#include "document/notestransactions.h"

#include "document/layoutpageframe.h"
#include "document/noteframe.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CCreateSpeakerNoteTransaction, CCreateTransaction, 1)
IMPLEMENT_SERIAL(CCreateHandoutTransaction, CCreateTransaction, 1)

CFrame* CCreateNotesPageTransaction::CreateFrame()
{
    CNoteFrame* pPage = NewPage();
    // FIXME: with the presentation document the page also takes the document's page format and
    // default background for its kind, and joins the document's graphics undo list.
    pPage->ChangeLayout(m_pLayout, 0);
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
