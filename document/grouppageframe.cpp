#include "document/grouppageframe.h"

#include "document/pageframe.h"
#include "platform/framework/archive.h"

#include <functional>

IMPLEMENT_SERIAL(CGroupPageFrame, CGroupFrame, VERSIONABLE_SCHEMA | 1)

namespace {

int forEachPage(CGroupFrame* pGroup, const std::function<int(CPageFrame*)>& apply)
{
    for (int i = 0; pGroup && i < pGroup->GetChildCount(); ++i) {
        CFrame* pChild = pGroup->GetChildAt(i);
        if (!pChild || !pChild->IsKind(KindPageFrame) ||
            !pChild->IsKindOf(RUNTIME_CLASS(CPageFrame)))
            continue;
        if (!apply(static_cast<CPageFrame*>(pChild)))
            return 0;
    }
    return 1;
}

} // namespace

int SetPagesFormat(CGroupFrame* pGroup, CPageFormat* pFormat)
{
    return forEachPage(pGroup, [pFormat](CPageFrame* pPage) { return pPage->SetPageFormat(pFormat); });
}

int ApplyPrimaryHFTextToPages(CGroupFrame* pGroup, const CTextObject* pText)
{
    return forEachPage(pGroup,
                       [pText](CPageFrame* pPage) { return pPage->ApplyPrimaryHFText(pText); });
}

int ApplySecondaryHFTextToPages(CGroupFrame* pGroup, const CTextObject* pText)
{
    return forEachPage(pGroup,
                       [pText](CPageFrame* pPage) { return pPage->ApplySecondaryHFText(pText); });
}
