#include "dialogs/handoutpropertypage.h"

#include "document/showdoc.h"
#include "views/handoutview.h"
#include "views/speakerview.h"

IMPLEMENT_DYNCREATE(CHandoutPropertyPage, CHandoutNotesPage)
IMPLEMENT_DYNCREATE(CNotesPropertyPage, CHandoutNotesPage)

CHandoutPropertyPage::CHandoutPropertyPage() : CHandoutNotesPage(IDD, RUNTIME_CLASS(CHandoutView)) {}

CPageFrame* CHandoutPropertyPage::CurrentPage(CShowDoc* pDoc) const
{
    return pDoc->GetCurrentHandout();
}

CNotesPropertyPage::CNotesPropertyPage() : CHandoutNotesPage(IDD, RUNTIME_CLASS(CSpeakerView)) {}

CPageFrame* CNotesPropertyPage::CurrentPage(CShowDoc* pDoc) const
{
    return pDoc->GetCurrentSpeakerNote();
}
