#include "document/frameselection.h"

#include "document/clipformats.h"
#include "document/document_internal.h"
#include "document/drawobjectframe.h"
#include "graphics/graphicselection.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CFrameSelection, CGroupFrame, VERSIONABLE_SCHEMA | 1)

CFrameSelection::CFrameSelection() : CGroupFrame(0)
{
    m_bAdoptsChildren = 0;
}

CFrameSelection::CFrameSelection(const CGroupFrame* pGroup) : CFrameSelection()
{
    if (pGroup)
        SetMembersFrom(pGroup);
}

CFrameSelection::CFrameSelection(const CFrameSelection& other) : CFrameSelection()
{
    CopyFrom(other);
}

void CFrameSelection::CopyFrom(const CFrameSelection& other)
{
    WVistObject::CopyFrom(other);
    CFrame::CopyFrom(other);
    SetMembersFrom(&other);
}

int CFrameSelection::Select(CFrame* pFrame, int bKeep, int bNotify, int bAppend)
{
    if (!pFrame || HasMember(pFrame))
        return 1;
    if (!bKeep)
        DeselectAll(bNotify);
    else if (bNotify)
        BeginChange();
    CFrame* pBefore = nullptr;
    CGroupFrame* pParent = pFrame->GetParent();
    if (!bAppend && pParent) {
        // The member of the same parent that lies nearest in front of the frame.
        int nOwnIndex = pParent->IndexOfChild(pFrame);
        int nBestIndex = -1;
        for (int i = 0; i < GetChildCount(); ++i) {
            CFrame* pMember = GetChildAt(i);
            if (!pMember || pMember->GetParent() != pParent)
                continue;
            int nIndex = pParent->IndexOfChild(pMember);
            if (nIndex > nOwnIndex && nIndex < pParent->GetChildCount() &&
                (nBestIndex < 0 || nIndex < nBestIndex)) {
                nBestIndex = nIndex;
                pBefore = pMember;
            }
        }
    }
    CGroupFrame::InsertChild(pFrame, pBefore, 0);
    if (bNotify)
        EndChange();
    return 1;
}

int CFrameSelection::Deselect(CFrame* pFrame, int bNotify)
{
    if (!pFrame || !HasMember(pFrame))
        return 1;
    if (bNotify)
        BeginChange();
    CGroupFrame::RemoveChild(pFrame);
    if (bNotify)
        EndChange();
    return 1;
}

int CFrameSelection::DeselectAll(int bNotify)
{
    // No wait cursor is shown meanwhile: selections are emptied within mouse moves (snapping
    // to objects builds one of the page's frames at every move), where it would flicker.
    if (bNotify)
        BeginChange();
    return CGroupFrame::RemoveAll();
}

int CFrameSelection::SelectChildrenOf(CGroupFrame* pGroup, int bNotify)
{
    if (!pGroup)
        return 0;
    DeselectAll(bNotify);
    for (int i = 0; i < pGroup->GetChildCount(); ++i)
        Select(pGroup->GetChildAt(i), 1, 0, 1);
    if (bNotify)
        EndChange();
    return 1;
}

int CFrameSelection::SetMembersFrom(const CGroupFrame* pGroup)
{
    if (!pGroup || pGroup == this)
        return 1;
    DeselectAll(0);
    for (int i = 0; i < pGroup->GetChildCount(); ++i)
        Select(pGroup->GetChildAt(i), 1, 0, 1);
    return 1;
}

int CFrameSelection::SetVisible(int bVisible)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CFrame* pMember = GetChildAt(i))
            pMember->SetVisible(bVisible);
    }
    return 1;
}

void CFrameSelection::GetRectAtTime(WorldRect* pOut, const WTime* pTime)
{
    document_internal::RectUnion bounds;
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pMember = GetChildAt(i);
        if (!pMember)
            continue;
        WorldRect rect;
        pMember->GetRectAtTime(&rect, pTime);
        bounds.Add(rect);
    }
    *pOut = bounds.Result();
}

CFrame* CFrameSelection::SoleContentFrame() const
{
    CFrame* pMember = GetChildCount() == 1 ? GetFirstChild() : nullptr;
    return pMember && pMember->IsKind(KindDrawObjectFrame) ? pMember : nullptr;
}

int CFrameSelection::CanBreakApart()
{
    CFrame* pMember = SoleContentFrame();
    return pMember && pMember->CanBreakApart() ? 1 : 0;
}

int CFrameSelection::CanCombine()
{
    if (GetChildCount() < 2)
        return 0;
    WGraphicGroup* pGroup = nullptr;
    WGraphicSelection* pGraphics = nullptr;
    const int bCan = BuildGraphicSelection(&pGroup, &pGraphics, 1, 0) && pGraphics->CanCombine();
    FreeGraphicSelection(pGroup, pGraphics);
    return bCan ? 1 : 0;
}

int CFrameSelection::BuildGraphicSelection(WGraphicGroup** ppGroup, WGraphicSelection** ppSelection,
                                           int bStrict, int bDescend) const
{
    *ppGroup = nullptr;
    *ppSelection = nullptr;
    if (GetChildCount() == 0)
        return 0;
    auto* pGroup = new WGraphicGroup;
    *ppGroup = pGroup;
    bool bComplete = true;
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pMember = GetChildAt(i);
        const bool bGroup = pMember && pMember->IsKind(KindGroupFrame);
        if (bGroup && bDescend) {
            AddGroupGraphics(static_cast<CGroupFrame*>(pMember), pGroup, 1);
        } else if (WGraphicObject* pObject = bGroup ? nullptr : GetFrameGraphicObject(pMember)) {
            pGroup->AddMember(pObject, 1);
        } else {
            bComplete = false;
        }
    }
    if (bStrict && !bComplete)
        return 0;
    auto* pSelection = new WGraphicSelection(nullptr, nullptr, pGroup);
    pSelection->SelectAll(nullptr);
    *ppSelection = pSelection;
    return 1;
}

int CFrameSelection::AddGroupGraphics(const CGroupFrame* pGroup, WGraphicGroup* pGraphics, int bDescend)
{
    for (int i = 0; i < pGroup->GetChildCount(); ++i) {
        CFrame* pChild = pGroup->GetChildAt(i);
        if (pChild && bDescend && pChild->IsKind(KindGroupFrame))
            AddGroupGraphics(static_cast<CGroupFrame*>(pChild), pGraphics, 1);
        else if (WGraphicObject* pObject = GetFrameGraphicObject(pChild))
            pGraphics->AddMember(pObject, 1);
    }
    return 1;
}

void CFrameSelection::FreeGraphicSelection(WGraphicGroup* pGroup, WGraphicSelection* pSelection)
{
    // The objects are the frames' own.
    if (pSelection) {
        pSelection->RemoveAllMembers(0);
        delete pSelection;
    }
    if (pGroup) {
        pGroup->RemoveAllMembers(0);
        delete pGroup;
    }
}

int CFrameSelection::CanConvertToCurve()
{
    CFrame* pMember = SoleContentFrame();
    return pMember && pMember->CanConvertToCurve() ? 1 : 0;
}

int CFrameSelection::HasContentOfClass(const CRuntimeClass* pClass) const
{
    for (int i = 0; i < GetChildCount(); ++i) {
        auto* pMember = dynamic_cast<CDrawObjectFrame*>(GetChildAt(i));
        CDrawObject* pContent = pMember ? pMember->GetContent() : nullptr;
        if (pContent && pClass && pContent->IsKindOf(pClass))
            return 1;
    }
    return 0;
}

int CFrameSelection::HasGraphicObject(const WObject* pObject) const
{
    for (int i = 0; i < GetChildCount(); ++i) {
        auto* pMember = dynamic_cast<CDrawObjectFrame*>(GetChildAt(i));
        if (pMember && pObject && pMember->GetOleItem() == pObject)
            return 1;
    }
    return 0;
}

int CFrameSelection::HasTextObject()
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pMember = GetChildAt(i);
        if (pMember && pMember->IsKind(KindDrawObjectFrame) && pMember->IsKind(KindTextObject))
            return 1;
    }
    return 0;
}

int CFrameSelection::ConvertToCurve()
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pMember = GetChildAt(i);
        if (!pMember || !pMember->ConvertToCurve())
            return 0;
    }
    return 1;
}

UINT CFrameSelection::GetClipboardFormat() const
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pMember = GetChildAt(i);
        if (!pMember || !pMember->IsKind(KindPageFrame))
            continue;
        if (pMember->IsKind(KindSlideFrame))
            return FrameClipboardFormats().nSlide;
        if (pMember->IsKind(KindSpeakerNoteFrame) || pMember->IsKind(KindHandoutFrame))
            return FrameClipboardFormats().nLayout;
        return FrameClipboardFormats().nBackground;
    }
    return FrameClipboardFormats().nFrame;
}

int CFrameSelection::IsEqual(const CFrameSelection& other) const
{
    return GetChildren()->IsEqual(*other.GetChildren());
}

CFrame* CFrameSelection::FindRoot(CFrame* pFrame)
{
    while (pFrame && pFrame->GetParent())
        pFrame = pFrame->GetParent();
    return pFrame;
}

void CFrameSelection::TellRoot(int nChange)
{
    CFrame* pFirst = GetFirstChild();
    if (!pFirst)
        return;
    if (CFrame* pRoot = FindRoot(pFirst->GetParent()))
        pRoot->OnNotifyWithData(this, PhaseAfter, nChange, static_cast<WObject*>(this));
}

int CFrameSelection::EndChange()
{
    TellRoot(ChangeSelection);
    return 1;
}

int CFrameSelection::BeginChange()
{
    TellRoot(ChangeSelectionAboutTo);
    return 1;
}

int CFrameSelection::NotifyChanged()
{
    if (m_bNotifyingChange || GetChildCount() == 0)
        return 1;
    m_bNotifyingChange = 1;
    TellRoot(ChangeFrameAttribute);
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CFrame* pMember = GetChildAt(i))
            pMember->NotifyChanged();
    }
    m_bNotifyingChange = 0;
    return 1;
}

int CFrameSelection::SetDocumentOrStore(CDocument* pDocument, int bPropagate)
{
    if (bPropagate)
        return SetDocument(pDocument);
    return CFrame::SetDocument(pDocument);
}
