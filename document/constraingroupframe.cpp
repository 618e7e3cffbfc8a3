#include "document/constraingroupframe.h"

#include "document/showdoc.h"
#include "platform/framework/archive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CConstrainGroupFrame, CGroupFrame, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CNotesConstrainGroupFrame, CConstrainGroupFrame, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CSpeakerNoteConstrainGroupFrame, CNotesConstrainGroupFrame,
                 VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CHandoutConstrainGroupFrame, CNotesConstrainGroupFrame, VERSIONABLE_SCHEMA | 1)

int CConstrainGroupFrame::SetOwner(WObject* pNewOwner)
{
    if (pNewOwner && pNewOwner->IsKindOf(RUNTIME_CLASS(CConstrainGroupFrame))) {
        CConstrainGroupFrame* pOwner = static_cast<CConstrainGroupFrame*>(pNewOwner);
        int nPairs = std::min(GetChildCount(), pOwner->GetChildCount());
        for (int i = 0; i < nPairs; ++i) {
            CFrame* pChild = GetChildAt(i);
            if (pChild)
                pChild->SetOwner(pOwner->GetChildAt(i));
        }
    }
    return CGroupFrame::SetOwner(pNewOwner);
}

namespace {

// The presentation the constrain group's parent belongs to, null without a parent or document.
CShowDoc* parentPresentation(const CFrame* pFrame)
{
    const CGroupFrame* pParent = pFrame->GetParent();
    return pParent ? dynamic_cast<CShowDoc*>(pParent->GetDocument()) : nullptr;
}

} // namespace

CPageFormat* CSpeakerNoteConstrainGroupFrame::GetPageFormat() const
{
    CShowDoc* pDocument = parentPresentation(this);
    return pDocument ? pDocument->GetSpeakerNoteFormat() : nullptr;
}

CPageFormat* CHandoutConstrainGroupFrame::GetPageFormat() const
{
    CShowDoc* pDocument = parentPresentation(this);
    return pDocument ? pDocument->GetHandoutFormat() : nullptr;
}
