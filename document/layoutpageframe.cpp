#include "document/layoutpageframe.h"

#include "document/drawobjectframe.h"
#include "document/thumbnailframe.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CLayoutPageFrame, CPageFrame, VERSIONABLE_SCHEMA | 1)

CLayoutPageFrame::CLayoutPageFrame(const CLayoutPageFrame& other) : CPageFrame(other)
{
    for (int i = 0; i < other.GetCoupleCount(); ++i) {
        WNotesCouple* pCouple = other.GetCouple(i);
        CFrame* pPicture = pCouple ? GetChildAt(other.IndexOfChild(pCouple->GetPicture())) : nullptr;
        CFrame* pText = pCouple ? GetChildAt(other.IndexOfChild(pCouple->GetText())) : nullptr;
        bool bPicture = pPicture && pPicture->IsKind(KindPageThumbnailFrame) &&
                        pPicture->IsKindOf(RUNTIME_CLASS(CPageThumbnailFrame));
        bool bText = pText && pText->IsKind(KindDrawObjectFrame) &&
                     pText->IsKindOf(RUNTIME_CLASS(CDrawObjectFrame));
        AddCouple(bPicture ? static_cast<CPageThumbnailFrame*>(pPicture) : nullptr,
                  bText ? static_cast<CDrawObjectFrame*>(pText) : nullptr);
    }
}

int CLayoutPageFrame::AddCouple(CPageThumbnailFrame* pPicture, CDrawObjectFrame* pText)
{
    m_couples.Append(new WNotesCouple(pPicture, pText));
    return 1;
}

int CLayoutPageFrame::SetLastCoupleText(CDrawObjectFrame* pText)
{
    WNotesCouple* pLast = m_couples.GetAt(m_couples.GetCount() - 1);
    if (!pLast)
        return 0;
    return pLast->SetText(pText);
}

int CLayoutPageFrame::ClearCouples()
{
    m_couples.DeleteAll();
    return 1;
}

void CLayoutPageFrame::Serialize(CArchive& ar)
{
    CPageFrame::Serialize(ar);
    m_couples.Serialize(ar);
    if (ar.IsLoading())
        m_couples.CheckMembersAreChildrenOf(this);
}
