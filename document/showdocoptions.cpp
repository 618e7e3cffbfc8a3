// The options command of a presentation: the options sheet edits the presentation's settings,
// and OK gives every text of its slides the tab stops and paragraph measure the settings hold.
#include "document/showdoc.h"

#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/preferences.h"
#include "document/showshell.h"
#include "objects/graphictext.h"
#include "objects/minitextobject.h"
#include "objects/objectkind.h"
#include "objects/textobject.h"
#include "platform/framework/app.h"
#include "text/textattrset.h"


namespace {

// The settings' default tab stops, and the paragraph measure as the absolute space after each
// paragraph.
TextAttrSet tabsAndMeasure(const CPreferences& settings)
{
    TextAttrSet set{};
    set.marks = kTxtMarkSpaceAfter | kTxtMarkSpacingUnit;
    settings.FillDefaultTabStops(set);
    set.spaceAfter = settings.m_nParagraphMeasure;
    set.spacingUnit = 1;
    return set;
}

// Gives the change to a slide text or a graphic text; other frames are passed over.
int applyToText(CFrame* pFrame, void* pChange)
{
    const TextAttrSet& set = *static_cast<const TextAttrSet*>(pChange);
    auto* pDrawFrame = dynamic_cast<CDrawObjectFrame*>(pFrame);
    CDrawObject* pContent = pDrawFrame ? pDrawFrame->GetContent() : nullptr;
    if (pFrame->IsKind(KindTextObject)) {
        if (auto* pText = dynamic_cast<CTextObject*>(pContent))
            pText->SetAttrSet(set, TRUE);
    } else if (pFrame->IsKind(KindMiniTextObject)) {
        auto* pWrapper = dynamic_cast<CMiniTextObject*>(pContent);
        if (WGraphicText* pText = pWrapper ? pWrapper->GetText() : nullptr)
            pText->ApplyCharAttributes(set);
    }
    return 1;
}

} // namespace

void CShowDoc::ApplyTabsToAllSlides()
{
    CShowShell* pShell = ShowShell();
    if (!pShell || !pShell->EditOptions(AfxGetMainWnd()) || m_pPreferences == nullptr)
        return;
    TextAttrSet change = tabsAndMeasure(*m_pPreferences);
    if (CGroupPageFrame* pSlides = GetSlideGroup())
        pSlides->ForEachLeaf(applyToText, &change);
}
