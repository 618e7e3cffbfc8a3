#include "document/constraingroupframe.h"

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
