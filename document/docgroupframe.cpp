#include "document/docgroupframe.h"

#include "document/backgroundpageframe.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/notesgrouppageframe.h"
#include "platform/framework/archive.h"
#include "platform/framework/document.h"
#include "platform/framework/exceptions.h"

#include <set>

IMPLEMENT_SERIAL(CDocGroupFrame, CGroupFrame, VERSIONABLE_SCHEMA | 1)

CDocGroupFrame::CDocGroupFrame() : CGroupFrame(0) {}

CDocGroupFrame::~CDocGroupFrame() { ObserveSlides(0); }

void CDocGroupFrame::ObserveSlides(int bObserve)
{
    if (!m_pSlides)
        return;
    for (CNotesGroupPageFrame* pNotes : {m_pSpeakerNotes, m_pHandouts}) {
        if (!pNotes)
            continue;
        if (bObserve)
            m_pSlides->AddObserver(pNotes);
        else
            m_pSlides->RemoveObserver(pNotes);
    }
}

// ---------------------------------------------------------------------------------------------
// Default members and their undo attributes

CFrame** CDocGroupFrame::DefaultSlot(int nId)
{
    switch (nId) {
    case AttrDefaultSlideLayout:
        return reinterpret_cast<CFrame**>(&m_pDefaultSlideLayout);
    case AttrDefaultSlideBackground:
        return reinterpret_cast<CFrame**>(&m_pDefaultSlideBackground);
    case AttrDefaultHandoutBackground:
        return reinterpret_cast<CFrame**>(&m_pDefaultHandoutBackground);
    case AttrDefaultSpeakerNoteBackground:
        return reinterpret_cast<CFrame**>(&m_pDefaultSpeakerNoteBackground);
    case AttrDefaultHandoutLayout:
        return reinterpret_cast<CFrame**>(&m_pDefaultHandoutLayout);
    case AttrDefaultSpeakerNoteLayout:
        return reinterpret_cast<CFrame**>(&m_pDefaultSpeakerNoteLayout);
    default:
        return nullptr;
    }
}

WAttrValue CDocGroupFrame::GetAttribute(int nId)
{
    if (CFrame** ppSlot = DefaultSlot(nId))
        return reinterpret_cast<WAttrValue>(*ppSlot);
    return CGroupFrame::GetAttribute(nId);
}

void CDocGroupFrame::SetAttribute(int nId, WAttrValue* pValue)
{
    CFrame** ppSlot = DefaultSlot(nId);
    if (!ppSlot) {
        CGroupFrame::SetAttribute(nId, pValue);
        return;
    }
    CFrame* pFormer = *ppSlot;
    *ppSlot = reinterpret_cast<CFrame*>(*pValue);
    *pValue = reinterpret_cast<WAttrValue>(pFormer);
}

void CDocGroupFrame::FreeAttribute(int nId, WAttrValue value)
{
    // The default members hold no reference, so their recorded values hold none either.
    if (!DefaultSlot(nId))
        CGroupFrame::FreeAttribute(nId, value);
}

void CDocGroupFrame::SetDefault(int nId, CFrame* pPage)
{
    RecordAttribute(nId);
    *DefaultSlot(nId) = pPage;
}

void CDocGroupFrame::SetDefaultSlideLayout(CLayoutPageFrame* pLayout)
{
    SetDefault(AttrDefaultSlideLayout, pLayout);
}

void CDocGroupFrame::SetDefaultSlideBackground(CBackgroundPageFrame* pBackground)
{
    SetDefault(AttrDefaultSlideBackground, pBackground);
}

void CDocGroupFrame::SetDefaultHandoutBackground(CBackgroundPageFrame* pBackground)
{
    SetDefault(AttrDefaultHandoutBackground, pBackground);
}

void CDocGroupFrame::SetDefaultSpeakerNoteBackground(CBackgroundPageFrame* pBackground)
{
    SetDefault(AttrDefaultSpeakerNoteBackground, pBackground);
}

void CDocGroupFrame::SetDefaultHandoutLayout(CLayoutPageFrame* pLayout)
{
    SetDefault(AttrDefaultHandoutLayout, pLayout);
}

void CDocGroupFrame::SetDefaultSpeakerNoteLayout(CLayoutPageFrame* pLayout)
{
    SetDefault(AttrDefaultSpeakerNoteLayout, pLayout);
}

// ---------------------------------------------------------------------------------------------
// Groups

int CDocGroupFrame::CreateGroups()
{
    m_pMasters = new CGroupPageFrame;
    m_pSlides = new CGroupPageFrame;
    m_pSounds = new CGroupFrame(1);
    m_pSpeakerNotes = new CSpeakerNoteGroupPageFrame;
    m_pHandouts = new CHandoutGroupPageFrame;
    m_pSlideBackgrounds = new CGroupPageFrame;
    m_pHandoutBackgrounds = new CGroupPageFrame;
    m_pSpeakerNoteBackgrounds = new CGroupPageFrame;
    m_pSlideLayouts = new CGroupPageFrame;
    m_pSpeakerNoteLayouts = new CGroupPageFrame;
    m_pHandoutLayouts = new CGroupPageFrame;
    m_pSlideLayoutGallery = new CGroupPageFrame;
    m_pSpeakerNoteLayoutGallery = new CGroupPageFrame;
    m_pHandoutLayoutGallery = new CGroupPageFrame;
    m_pBackgroundGallery = new CGroupPageFrame;
    m_pSpare1 = new CGroupPageFrame;
    m_pSpare2 = new CGroupPageFrame;
    for (CGroupFrame* pGroup :
         {static_cast<CGroupFrame*>(m_pMasters), static_cast<CGroupFrame*>(m_pSlides), m_pSounds,
          static_cast<CGroupFrame*>(m_pSpeakerNotes), static_cast<CGroupFrame*>(m_pHandouts),
          static_cast<CGroupFrame*>(m_pSlideBackgrounds),
          static_cast<CGroupFrame*>(m_pHandoutBackgrounds),
          static_cast<CGroupFrame*>(m_pSpeakerNoteBackgrounds),
          static_cast<CGroupFrame*>(m_pSlideLayouts),
          static_cast<CGroupFrame*>(m_pSpeakerNoteLayouts),
          static_cast<CGroupFrame*>(m_pHandoutLayouts),
          static_cast<CGroupFrame*>(m_pSlideLayoutGallery),
          static_cast<CGroupFrame*>(m_pSpeakerNoteLayoutGallery),
          static_cast<CGroupFrame*>(m_pHandoutLayoutGallery),
          static_cast<CGroupFrame*>(m_pBackgroundGallery), static_cast<CGroupFrame*>(m_pSpare1),
          static_cast<CGroupFrame*>(m_pSpare2)})
        AddChild(pGroup, this, nullptr);
    ObserveSlides(1);
    return 1;
}

int CDocGroupFrame::AddChild(CFrame* pChild, CGroupFrame* pGroup, CFrame* pBefore)
{
    if (!pChild || !pGroup)
        return 0;
    pGroup->InsertChild(pChild, pBefore, 1);
    pChild->Release();
    return 1;
}

void CDocGroupFrame::ReplaceGroup(CGroupPageFrame*& rMember, CGroupPageFrame* pGroup)
{
    if (rMember)
        RemoveChild(rMember);
    rMember = pGroup;
    AddChild(pGroup, this, nullptr);
}

void CDocGroupFrame::SetMasters(CGroupPageFrame* pGroup) { ReplaceGroup(m_pMasters, pGroup); }

void CDocGroupFrame::SetSlideLayoutGallery(CGroupPageFrame* pGroup)
{
    ReplaceGroup(m_pSlideLayoutGallery, pGroup);
}

void CDocGroupFrame::SetSpeakerNoteLayoutGallery(CGroupPageFrame* pGroup)
{
    ReplaceGroup(m_pSpeakerNoteLayoutGallery, pGroup);
}

void CDocGroupFrame::SetHandoutLayoutGallery(CGroupPageFrame* pGroup)
{
    ReplaceGroup(m_pHandoutLayoutGallery, pGroup);
}

void CDocGroupFrame::SetBackgroundGallery(CGroupPageFrame* pGroup)
{
    ReplaceGroup(m_pBackgroundGallery, pGroup);
}

void CDocGroupFrame::ClearGroupMember(const CFrame* pFrame)
{
    CFrame** members[] = {
        reinterpret_cast<CFrame**>(&m_pSounds),
        reinterpret_cast<CFrame**>(&m_pSlides),
        reinterpret_cast<CFrame**>(&m_pSlideBackgrounds),
        reinterpret_cast<CFrame**>(&m_pHandoutBackgrounds),
        reinterpret_cast<CFrame**>(&m_pSpeakerNoteBackgrounds),
        reinterpret_cast<CFrame**>(&m_pSpeakerNotes),
        reinterpret_cast<CFrame**>(&m_pHandouts),
        reinterpret_cast<CFrame**>(&m_pSlideLayouts),
        reinterpret_cast<CFrame**>(&m_pSpeakerNoteLayouts),
        reinterpret_cast<CFrame**>(&m_pHandoutLayouts),
        reinterpret_cast<CFrame**>(&m_pMasters),
        reinterpret_cast<CFrame**>(&m_pSlideLayoutGallery),
        reinterpret_cast<CFrame**>(&m_pSpeakerNoteLayoutGallery),
        reinterpret_cast<CFrame**>(&m_pHandoutLayoutGallery),
        reinterpret_cast<CFrame**>(&m_pBackgroundGallery),
        reinterpret_cast<CFrame**>(&m_pSpare1),
        reinterpret_cast<CFrame**>(&m_pSpare2),
    };
    for (CFrame** ppMember : members) {
        if (*ppMember == pFrame)
            *ppMember = nullptr;
    }
}

int CDocGroupFrame::IsNamedGroup(const CFrame* pFrame) const
{
    const CFrame* named[] = {m_pSounds,
                             m_pSlides,
                             m_pSlideBackgrounds,
                             m_pHandoutBackgrounds,
                             m_pSpeakerNoteBackgrounds,
                             m_pSpeakerNotes,
                             m_pHandouts,
                             m_pSlideLayouts,
                             m_pSpeakerNoteLayouts,
                             m_pHandoutLayouts,
                             m_pMasters,
                             m_pSlideLayoutGallery,
                             m_pSpeakerNoteLayoutGallery,
                             m_pHandoutLayoutGallery,
                             m_pBackgroundGallery,
                             m_pSpare1,
                             m_pSpare2};
    for (const CFrame* pNamed : named) {
        if (pNamed && pNamed == pFrame)
            return 1;
    }
    return 0;
}

int CDocGroupFrame::RemoveChild(CFrame* pFrame)
{
    if (pFrame && HasChild(pFrame)) {
        if (pFrame == m_pSlides)
            ObserveSlides(0);
        ClearGroupMember(pFrame);
    }
    return CGroupFrame::RemoveChild(pFrame);
}

// ---------------------------------------------------------------------------------------------
// Notifications

void CDocGroupFrame::OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData)
{
    if (CDocument* pDocument = GetDocument()) {
        if (nChange == ChangeFrameInserted && nPhase == PhaseBefore) {
            // A frame about to enter a group is no news yet.
        } else if (nChange == ChangeFrameRemoving && nPhase == PhaseAfter) {
            pDocument->UpdateAllViews(nullptr, nChange, nullptr);
        } else {
            pDocument->UpdateAllViews(nullptr, nChange, OriginOf(pData));
        }
    }
    CGroupFrame::OnNotifyWithData(pSender, nPhase, nChange, pData);
}

void CDocGroupFrame::OnNotify(WObject* pSender, int nPhase, int nChange)
{
    if (CDocument* pDocument = GetDocument())
        pDocument->UpdateAllViews(nullptr, nChange, nullptr);
    CGroupFrame::OnNotify(pSender, nPhase, nChange);
}

// ---------------------------------------------------------------------------------------------
// Stored form

void CDocGroupFrame::SwapGalleriesForEmpty(CGroupPageFrame* (&aside)[4])
{
    // The background gallery is written empty like the layout galleries: written with its
    // content it came back as one more unnamed group on every load, and files grew.
    CGroupPageFrame** slots[] = {&m_pSlideLayoutGallery, &m_pSpeakerNoteLayoutGallery,
                                 &m_pHandoutLayoutGallery, &m_pBackgroundGallery};
    for (int i = 0; i < 4; ++i) {
        CGroupPageFrame* pGallery = *slots[i];
        if (!pGallery)
            continue;
        AddReference(pGallery);
        RemoveChild(pGallery);
        aside[i] = pGallery;
        CGroupPageFrame* pEmpty = new CGroupPageFrame;
        // Brought to the empty union (0, 0, 0, 0) now, so that it is written the same whether
        // or not the root recomputes its bounds first (a loaded root answers its stored base).
        WorldRect bounds;
        pEmpty->GetRectAtTime(&bounds, nullptr);
        *slots[i] = pEmpty;
        AddChild(pEmpty, this, nullptr);
    }
}

void CDocGroupFrame::RestoreGalleries(CGroupPageFrame* (&aside)[4])
{
    CGroupPageFrame** slots[] = {&m_pSlideLayoutGallery, &m_pSpeakerNoteLayoutGallery,
                                 &m_pHandoutLayoutGallery, &m_pBackgroundGallery};
    for (int i = 0; i < 4; ++i) {
        if (!aside[i])
            continue;
        if (*slots[i])
            RemoveChild(*slots[i]);
        *slots[i] = aside[i];
        // The reference taken when it was set aside passes to the root.
        AddChild(aside[i], this, nullptr);
        aside[i] = nullptr;
    }
}

CFrame* CDocGroupFrame::ReadMember(CArchive& ar, const CRuntimeClass* pClass, int bGroup)
{
    CFrame* pFrame = static_cast<CFrame*>(ar.ReadObject(pClass));
    if (!pFrame) {
        // Every group of the tree is there in a file of this program; the document's page
        // accessors rely on it.
        if (bGroup)
            AfxThrowArchiveException(CArchiveException::badIndex);
        return nullptr;
    }
    // A member refers to a frame of the tree read before: a group is a child of the root
    // named by no other member, a default page lies somewhere below the root. Members hold no
    // reference, so anything else would be left unowned or dangling.
    // FIXME: a frame that a hostile file makes up just for a member is not freed (it is no
    // part of the tree, and the archive gives no way to tell it from a held one).
    int bValid = bGroup ? HasChild(pFrame) && !IsNamedGroup(pFrame) : pFrame->IsDescendantOf(this);
    if (!bValid)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return pFrame;
}

void CDocGroupFrame::AdoptUnnamedGroups()
{
    // Groups named by no member after a load: the two spares and the background gallery are
    // written as empty plain page groups; anything else unnamed (a background gallery with
    // content from an older file, or a stray child) is dropped, so that files do not grow
    // with every save and load.
    std::vector<CFrame*> unnamed;
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pChild = GetChildAt(i);
        if (pChild && !IsNamedGroup(pChild))
            unnamed.push_back(pChild);
    }
    CGroupPageFrame** roles[] = {&m_pSpare1, &m_pSpare2, &m_pBackgroundGallery};
    size_t nRole = 0;
    for (CFrame* pChild : unnamed) {
        if (nRole < 3 && pChild->GetRuntimeClass() == RUNTIME_CLASS(CGroupPageFrame) &&
            static_cast<CGroupPageFrame*>(pChild)->GetChildCount() == 0)
            *roles[nRole++] = static_cast<CGroupPageFrame*>(pChild);
        else
            RemoveChild(pChild);
    }
    for (; nRole < 3; ++nRole) {
        *roles[nRole] = new CGroupPageFrame;
        AddChild(*roles[nRole], this, nullptr);
    }
}

void CDocGroupFrame::Serialize(CArchive& ar)
{
    // The root stays serializing while its members are written after the group part.
    SerializingScope serializing(this);
    if (ar.IsStoring()) {
        CGroupPageFrame* aside[4] = {};
        if (!m_bKeepGalleries)
            SwapGalleriesForEmpty(aside);
        try {
            CGroupFrame::Serialize(ar);
            for (const CFrame* pMember :
                 {static_cast<const CFrame*>(m_pSlides), static_cast<const CFrame*>(m_pSounds),
                  static_cast<const CFrame*>(m_pSpeakerNotes),
                  static_cast<const CFrame*>(m_pHandouts),
                  static_cast<const CFrame*>(m_pSlideBackgrounds),
                  static_cast<const CFrame*>(m_pHandoutBackgrounds),
                  static_cast<const CFrame*>(m_pSpeakerNoteBackgrounds),
                  static_cast<const CFrame*>(m_pSlideLayouts),
                  static_cast<const CFrame*>(m_pSpeakerNoteLayouts),
                  static_cast<const CFrame*>(m_pHandoutLayouts),
                  static_cast<const CFrame*>(m_pMasters),
                  static_cast<const CFrame*>(m_pDefaultSlideLayout),
                  static_cast<const CFrame*>(m_pDefaultSlideBackground),
                  static_cast<const CFrame*>(m_pDefaultHandoutBackground),
                  static_cast<const CFrame*>(m_pDefaultSpeakerNoteBackground),
                  static_cast<const CFrame*>(m_pDefaultHandoutLayout),
                  static_cast<const CFrame*>(m_pDefaultSpeakerNoteLayout),
                  static_cast<const CFrame*>(m_pSlideLayoutGallery),
                  static_cast<const CFrame*>(m_pHandoutLayoutGallery),
                  static_cast<const CFrame*>(m_pSpeakerNoteLayoutGallery)})
                ar << static_cast<const CObject*>(pMember);
        } catch (...) {
            RestoreGalleries(aside);
            throw;
        }
        RestoreGalleries(aside);
        return;
    }

    ObserveSlides(0);
    // The children go with the group part; the members name nothing until read again.
    for (int i = 0; i < GetChildCount(); ++i)
        ClearGroupMember(GetChildAt(i));
    m_pSpare1 = m_pSpare2 = m_pBackgroundGallery = nullptr;
    m_pDefaultSlideLayout = m_pDefaultHandoutLayout = m_pDefaultSpeakerNoteLayout = nullptr;
    m_pDefaultSlideBackground = m_pDefaultHandoutBackground = m_pDefaultSpeakerNoteBackground =
        nullptr;
    m_bKeepGalleries = 0;
    CGroupFrame::Serialize(ar);

    const CRuntimeClass* pPages = RUNTIME_CLASS(CGroupPageFrame);
    const CRuntimeClass* pNotes = RUNTIME_CLASS(CNotesGroupPageFrame);
    m_pSlides = static_cast<CGroupPageFrame*>(ReadMember(ar, pPages, 1));
    m_pSounds = static_cast<CGroupFrame*>(ReadMember(ar, RUNTIME_CLASS(CGroupFrame), 1));
    m_pSpeakerNotes = static_cast<CNotesGroupPageFrame*>(ReadMember(ar, pNotes, 1));
    m_pHandouts = static_cast<CNotesGroupPageFrame*>(ReadMember(ar, pNotes, 1));
    for (CGroupPageFrame** ppGroup :
         {&m_pSlideBackgrounds, &m_pHandoutBackgrounds, &m_pSpeakerNoteBackgrounds,
          &m_pSlideLayouts, &m_pSpeakerNoteLayouts, &m_pHandoutLayouts, &m_pMasters})
        *ppGroup = static_cast<CGroupPageFrame*>(ReadMember(ar, pPages, 1));
    const CRuntimeClass* pLayout = RUNTIME_CLASS(CLayoutPageFrame);
    const CRuntimeClass* pBackground = RUNTIME_CLASS(CBackgroundPageFrame);
    m_pDefaultSlideLayout = static_cast<CLayoutPageFrame*>(ReadMember(ar, pLayout, 0));
    m_pDefaultSlideBackground = static_cast<CBackgroundPageFrame*>(ReadMember(ar, pBackground, 0));
    m_pDefaultHandoutBackground = static_cast<CBackgroundPageFrame*>(ReadMember(ar, pBackground, 0));
    m_pDefaultSpeakerNoteBackground =
        static_cast<CBackgroundPageFrame*>(ReadMember(ar, pBackground, 0));
    m_pDefaultHandoutLayout = static_cast<CLayoutPageFrame*>(ReadMember(ar, pLayout, 0));
    m_pDefaultSpeakerNoteLayout = static_cast<CLayoutPageFrame*>(ReadMember(ar, pLayout, 0));
    for (CGroupPageFrame** ppGroup :
         {&m_pSlideLayoutGallery, &m_pHandoutLayoutGallery, &m_pSpeakerNoteLayoutGallery})
        *ppGroup = static_cast<CGroupPageFrame*>(ReadMember(ar, pPages, 1));
    AdoptUnnamedGroups();
    ObserveSlides(1);
}
