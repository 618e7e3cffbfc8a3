#include "document/noteframe.h"

#include "document/drawobjectframe.h"
#include "document/layoutpageframe.h"
#include "document/notesgrouppageframe.h"
#include "document/slideframe.h"
#include "document/thumbnailframe.h"
#include "objects/textobject.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CNoteFrame, CPageFrame, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CSpeakerNoteFrame, CNoteFrame, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CHandoutFrame, CNoteFrame, VERSIONABLE_SCHEMA | 1)

namespace {

CNotesGroupPageFrame* notesGroupOf(const CFrame* pPage)
{
    CGroupFrame* pParent = pPage->GetParent();
    if (pParent && pParent->IsKindOf(RUNTIME_CLASS(CNotesGroupPageFrame)))
        return static_cast<CNotesGroupPageFrame*>(pParent);
    return nullptr;
}

// The last child of the page whose owner is the given frame.
CFrame* lastChildOwnedBy(const CGroupFrame* pPage, const CFrame* pOwner)
{
    if (!pOwner)
        return nullptr;
    for (int i = pPage->GetChildCount() - 1; i >= 0; --i) {
        CFrame* pChild = pPage->GetChildAt(i);
        if (pChild && pChild->GetOwner() == pOwner)
            return pChild;
    }
    return nullptr;
}

template <class T>
T* asClass(CFrame* pFrame, const CRuntimeClass* pClass)
{
    return pFrame && pFrame->IsKindOf(pClass) ? static_cast<T*>(pFrame) : nullptr;
}

} // namespace

WAttrValue CNoteFrame::GetAttribute(int nId)
{
    switch (nId) {
    case AttrNeedsLayout:
        return m_bNeedsLayout;
    case AttrCouples:
        return reinterpret_cast<WAttrValue>(new WNotesCoupleList(m_couples));
    default:
        return CPageFrame::GetAttribute(nId);
    }
}

void CNoteFrame::SetAttribute(int nId, WAttrValue* pValue)
{
    switch (nId) {
    case AttrNeedsLayout: {
        if (m_nNotify)
            NotifyObservers(PhaseBefore, ChangeGeneral, nullptr);
        WAttrValue former = m_bNeedsLayout;
        m_bNeedsLayout = static_cast<int>(*pValue);
        *pValue = former;
        if (m_nNotify)
            NotifyObservers(PhaseAfter, ChangeGeneral, nullptr);
        return;
    }
    case AttrCouples: {
        WNotesCoupleList* pHeld = reinterpret_cast<WNotesCoupleList*>(*pValue);
        WNotesCoupleList* pFormer = new WNotesCoupleList(m_couples);
        m_couples.DeleteAll();
        m_couples.AppendCopies(*pHeld);
        delete pHeld;
        *pValue = reinterpret_cast<WAttrValue>(pFormer);
        return;
    }
    default:
        CPageFrame::SetAttribute(nId, pValue);
    }
}

void CNoteFrame::FreeAttribute(int nId, WAttrValue value)
{
    if (nId == AttrCouples)
        delete reinterpret_cast<WNotesCoupleList*>(value);
    else if (nId != AttrNeedsLayout)
        CPageFrame::FreeAttribute(nId, value);
}

void CNoteFrame::OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData)
{
    WObject* pOrigin = OriginOf(pData);
    if (nChange == ChangeFrameRemoving && pOrigin &&
        pOrigin->IsKindOf(RUNTIME_CLASS(CThumbnailFrame)) &&
        static_cast<CFrame*>(pOrigin)->IsDescendantOf(this)) {
        SetNeedsLayout(1);
        NotifyChanged();
        return;
    }
    CPageFrame::OnNotifyWithData(pSender, nPhase, nChange, pData);
}

int CNoteFrame::Draw(CDrawEnv* pEnv)
{
    if (CGroupFrame* pParent = GetParent())
        pParent->UpdateFromOwner();
    return CPageFrame::Draw(pEnv);
}

int CNoteFrame::UpdateFromOwner()
{
    CPageFrame::UpdateFromOwner();
    if (!NeedsLayout())
        return 1;
    if (!GetParent())
        return 0;
    if (CNotesGroupPageFrame* pGroup = notesGroupOf(this))
        pGroup->LayoutNotesPage(this);
    SetNeedsLayout(0);
    return 1;
}

int CNoteFrame::RemoveChild(CFrame* pFrame)
{
    if (WNotesCouple* pCouple = m_couples.Find(pFrame)) {
        RecordAttribute(AttrCouples);
        if (static_cast<CFrame*>(pCouple->GetPicture()) == pFrame)
            pCouple->SetPicture(nullptr);
        else
            pCouple->SetText(nullptr);
    }
    return CPageFrame::RemoveChild(pFrame);
}

int CNoteFrame::ApplyLayout(CLayoutPageFrame* pLayout)
{
    CPageFrame::ApplyLayout(pLayout);
    if (!pLayout)
        return 0;
    ClearCouples();
    for (int i = 0;; ++i) {
        WNotesCouple* pCouple = pLayout->GetCouple(i);
        if (!pCouple)
            break;
        CFrame* pPicture = lastChildOwnedBy(this, pCouple->GetPicture());
        CFrame* pText = lastChildOwnedBy(this, pCouple->GetText());
        AddCouple(asClass<CPageThumbnailFrame>(pPicture, RUNTIME_CLASS(CPageThumbnailFrame)),
                  asClass<CDrawObjectFrame>(pText, RUNTIME_CLASS(CDrawObjectFrame)));
    }
    return 1;
}

int CNoteFrame::SetNeedsLayout(int bNeeds)
{
    RecordAttribute(AttrNeedsLayout);
    m_bNeedsLayout = bNeeds;
    return 1;
}

int CNoteFrame::AddCouple(CPageThumbnailFrame* pPicture, CDrawObjectFrame* pText)
{
    RecordAttribute(AttrCouples);
    m_couples.Append(new WNotesCouple(pPicture, pText));
    return 1;
}

void CNoteFrame::ClearCouples()
{
    RecordAttribute(AttrCouples);
    m_couples.DeleteAll();
}

int CNoteFrame::HideCouple(int nIndex)
{
    WNotesCouple* pCouple = m_couples.GetAt(nIndex);
    if (!pCouple)
        return 1;
    if (CPageThumbnailFrame* pPicture = pCouple->GetPicture()) {
        pPicture->SetVisible(0);
        pPicture->SetShownObject(nullptr);
    }
    if (CDrawObjectFrame* pText = pCouple->GetText()) {
        pText->SetVisible(0);
        pText->SetContent(nullptr);
    }
    return 1;
}

int CNoteFrame::ShowCouple(int nIndex, CSlideFrame* pSlide, CTextObject* pTextObject)
{
    if (nIndex < 0 || nIndex >= m_couples.GetCount())
        return 0;
    WNotesCouple* pCouple = m_couples.GetAt(nIndex);
    if (!pCouple)
        return 1;
    CPageThumbnailFrame* pPicture = pCouple->GetPicture();
    CDrawObjectFrame* pText = pCouple->GetText();
    if (pPicture)
        pPicture->SetVisible(1);
    if (pText)
        pText->SetVisible(1);
    if (pPicture && pPicture->GetShownObject() != static_cast<CFrame*>(pSlide))
        pPicture->SetShownObject(pSlide);
    if (pText && pText->GetContent() != static_cast<CDrawObject*>(pTextObject)) {
        AddReference(pTextObject);
        pText->SetContent(pTextObject);
    }
    return 1;
}

void CNoteFrame::HideAllCouples()
{
    for (int i = 0; i < m_couples.GetCount(); ++i)
        HideCouple(i);
    SetNeedsLayout(1);
}

void CNoteFrame::Serialize(CArchive& ar)
{
    CPageFrame::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_bNeedsLayout);
        m_couples.Serialize(ar);
        return;
    }
    LONG nNeedsLayout;
    ar >> nNeedsLayout;
    m_bNeedsLayout = nNeedsLayout != 0;
    RecordAttribute(AttrCouples);
    m_couples.Serialize(ar);
    m_couples.CheckMembersAreChildrenOf(this);
}

CTextObject* CSpeakerNoteFrame::GetNotesText(CSlideFrame* pSlide) const
{
    return pSlide ? pSlide->GetSpeakerNotesText() : nullptr;
}

CTextObject* CHandoutFrame::GetNotesText(CSlideFrame* pSlide) const
{
    return pSlide ? pSlide->GetHandoutNotesText() : nullptr;
}
