#include "document/notescouple.h"

#include "document/document_internal.h"
#include "document/drawobjectframe.h"
#include "document/groupframe.h"
#include "document/thumbnailframe.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

IMPLEMENT_SERIAL(WNotesCouple, CObject, VERSIONABLE_SCHEMA | 1)

void WNotesCouple::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(static_cast<const CFrame*>(m_pPicture));
        ar << static_cast<const CObject*>(static_cast<const CFrame*>(m_pText));
        return;
    }
    // The couple names children of its layout page, read before it; a frame read here for the
    // first time would belong to nobody.
    m_pPicture = static_cast<CPageThumbnailFrame*>(
        ar.ReadBackReference(RUNTIME_CLASS(CPageThumbnailFrame)));
    m_pText =
        static_cast<CDrawObjectFrame*>(ar.ReadBackReference(RUNTIME_CLASS(CDrawObjectFrame)));
}

WNotesCouple* WNotesCoupleList::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_couples[static_cast<size_t>(nIndex)];
}

void WNotesCoupleList::AppendCopies(const WNotesCoupleList& other)
{
    if (&other == this)
        return;
    for (WNotesCouple* pCouple : other.m_couples)
        m_couples.push_back(pCouple ? new WNotesCouple(*pCouple) : nullptr);
}

WNotesCouple* WNotesCoupleList::Find(const CObject* pFrame) const
{
    for (WNotesCouple* pCouple : m_couples) {
        if (pCouple && (static_cast<const CObject*>(static_cast<CFrame*>(pCouple->GetPicture())) == pFrame ||
                        static_cast<const CObject*>(static_cast<CFrame*>(pCouple->GetText())) == pFrame))
            return pCouple;
    }
    return nullptr;
}

void WNotesCoupleList::DeleteAll()
{
    std::vector<WNotesCouple*> couples;
    couples.swap(m_couples);
    for (WNotesCouple* pCouple : couples)
        delete pCouple;
}

void WNotesCoupleList::CheckMembersAreChildrenOf(const CGroupFrame* pGroup) const
{
    for (WNotesCouple* pCouple : m_couples) {
        if (!pCouple)
            continue;
        const CFrame* pPicture = pCouple->GetPicture();
        const CFrame* pText = pCouple->GetText();
        if ((pPicture && !pGroup->HasChild(pPicture)) || (pText && !pGroup->HasChild(pText)))
            AfxThrowArchiveException(CArchiveException::badIndex);
    }
}

void WNotesCoupleList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(m_couples.size());
        for (WNotesCouple* pCouple : m_couples)
            ar << static_cast<const CObject*>(pCouple);
        return;
    }
    DeleteAll();
    WORD nCount;
    ar >> nCount;
    for (WORD i = 0; i < nCount; ++i) {
        // The list owns its couples outright: a back-reference would give one couple two owners.
        m_couples.push_back(static_cast<WNotesCouple*>(
            ar.ReadNewObject(RUNTIME_CLASS(WNotesCouple))));
    }
}
