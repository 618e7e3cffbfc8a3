#include "document/pageframe.h"

#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/layoutpageframe.h"
#include "document/masterpageframe.h"
#include "document/matrix.h"
#include "document/pageformat.h"
#include "document/pages_internal.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "foundation/wtime.h"
#include "objects/bitmapobject.h"
#include "objects/drawenv.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

#include <algorithm>
#include <set>

IMPLEMENT_SERIAL(CPageFrame, CGroupFrame, VERSIONABLE_SCHEMA | 1)

namespace {

const WorldRect kPlaceholderRect = {-2, 2, 2, -2};

void releaseLink(WObject* pObject)
{
    if (pObject)
        pObject->Release();
}

// The scaling mode of a format: the page setup's scaling choice, its setup value 2.
LONG scalingModeOf(CPageFormat* pFormat)
{
    return pFormat->GetSetupValue2();
}

SIZE sizeOf(CPageFormat* pFormat)
{
    SIZE size = {0, 0};
    pFormat->GetPageSize(&size);
    return size;
}

// Loading: the object read for a link, of the required class; a page still being loaded
// encloses this one and would link it to itself.
CObject* readLink(CArchive& ar, const CRuntimeClass* pClass)
{
    CObject* pObject = ar.ReadHeldObject(pClass);
    if (pObject && static_cast<WVistObject*>(pObject)->IsBeingSerialized())
        AfxThrowArchiveException(CArchiveException::badIndex);
    return pObject;
}

#define READ_LINK(ar, T) static_cast<T*>(readLink(ar, RUNTIME_CLASS(T)))

} // namespace

template <class T>
void dropLink(T*& rLink)
{
    T* pLink = rLink;
    rLink = nullptr;
    releaseLink(pLink);
}

CPageFrame::CPageFrame() : CGroupFrame(1)
{
    SetPageDefaults();
}

CPageFrame::CPageFrame(const CPageFrame& other) : CGroupFrame(other)
{
    SetPageDefaults();
    CopyPageFrom(other);
}

void CPageFrame::SetPageDefaults()
{
    WTime start(0, 0, 0), end(0, 0, 10);
    SetStartTime(&start);
    SetEndTime(&end);
    m_pPrimaryHF = new CDrawObjectFrame(new CHFTextObject(kPlaceholderRect, 1));
    m_pSecondaryHF = new CDrawObjectFrame(new CHFTextObject(kPlaceholderRect, 0));
}

void CPageFrame::CopyPageFrom(const CPageFrame& other)
{
    SetBackground(other.m_pBackground);
    if (other.m_pFillFrame) {
        CDrawObjectFrame* pClone = static_cast<CDrawObjectFrame*>(other.m_pFillFrame->Clone());
        SetFillFrame(pClone);
        releaseLink(pClone);
    }
    auto copiedChild = [&](CDrawObjectFrame* pSource) -> CDrawObjectFrame* {
        CFrame* pChild = GetChildAt(pSource ? other.IndexOfChild(pSource) : -1);
        return pChild && pChild->IsKindOf(RUNTIME_CLASS(CDrawObjectFrame))
                   ? static_cast<CDrawObjectFrame*>(pChild)
                   : nullptr;
    };
    SetTitleFrame(copiedChild(other.m_pTitleFrame));
    SetBodyFrame(copiedChild(other.m_pBodyFrame));
    SetLayoutApplied(other.m_bLayoutApplied);
    SetLayout(other.m_pLayout);
    SetMaster(other.GetMaster());
    SetPageFormat(other.m_pPageFormat);
    SetNoBackground(other.m_bNoBackground);
    ReleaseThumbnail();
    m_spareScale[0] = other.m_spareScale[0];
    m_spareScale[1] = other.m_spareScale[1];
    if (m_pPrimaryHF && other.m_pPrimaryHF)
        m_pPrimaryHF->CopyFrom(*other.m_pPrimaryHF);
    if (m_pSecondaryHF && other.m_pSecondaryHF)
        m_pSecondaryHF->CopyFrom(*other.m_pSecondaryHF);
}

CPageFrame::~CPageFrame()
{
    DropLinks();
}

void CPageFrame::DropLinks()
{
    if (m_pBackground)
        m_pBackground->RemoveObserver(this);
    if (m_pLayout)
        m_pLayout->RemoveObserver(this);
    dropLink(m_pFillFrame);
    dropLink(m_pBackground);
    dropLink(m_pSecondaryHF);
    dropLink(m_pPrimaryHF);
    dropLink(m_pBodyFrame);
    dropLink(m_pTitleFrame);
    dropLink(m_pLayout);
    dropLink(m_pMaster);
    dropLink(m_pPageFormat);
    dropLink(m_pStoredThumbnail);
}

CFrame* CPageFrame::FrameOf(CDrawObjectFrame* pFrame)
{
    return pFrame;
}

// ---------------------------------------------------------------------------------------------
// Links

CMasterPageFrame* CPageFrame::GetMaster() const
{
    // A chain of layouts loaded from a file is free of cycles (CheckLinksAfterLoad); the
    // bound only guards against a chain built wrongly at run time.
    const CPageFrame* pPage = this;
    for (int nDepth = 0; pPage && nDepth < 64; ++nDepth) {
        if (pPage->m_pMaster)
            return pPage->m_pMaster;
        pPage = pPage->m_pLayout;
    }
    return nullptr;
}

void CPageFrame::GetPageSize(LONG* pWidth, LONG* pHeight) const
{
    *pWidth = m_pageSize.cx;
    *pHeight = m_pageSize.cy;
}

template <class T>
void CPageFrame::ExchangeLink(int nId, T*& rMember, T* pNew, int bNotify, int bObserve)
{
    RecordAttribute(nId);
    if (bNotify)
        NotifyAttribute(PhaseBefore);
    T* pOld = rMember;
    if (pOld && bObserve)
        pOld->RemoveObserver(this);
    rMember = pNew;
    AddReference(pNew);
    releaseLink(pOld);
    if (pNew && bObserve)
        pNew->AddObserver(this);
}

int CPageFrame::SetBackground(CPageFrame* pBackground)
{
    if (pBackground == m_pBackground)
        return 1;
    ExchangeLink(AttrBackground, m_pBackground, pBackground, 1, 1);
    NotifyAttribute(PhaseAfter);
    SetThumbnailDirty(1);
    return 1;
}

int CPageFrame::SetFillFrame(CDrawObjectFrame* pFrame)
{
    if (pFrame == m_pFillFrame)
        return 1;
    ExchangeLink(AttrFillFrame, m_pFillFrame, pFrame, 1, 0);
    NotifyAttribute(PhaseAfter);
    SetThumbnailDirty(1);
    return 1;
}

int CPageFrame::SetMaster(CMasterPageFrame* pMaster)
{
    if (pMaster != m_pMaster)
        ExchangeLink(AttrMaster, m_pMaster, pMaster, 0, 0);
    return 1;
}

int CPageFrame::SetBodyFrame(CDrawObjectFrame* pFrame)
{
    if (pFrame != m_pBodyFrame)
        ExchangeLink(AttrBodyFrame, m_pBodyFrame, pFrame, 0, 0);
    return 1;
}

int CPageFrame::SetTitleFrame(CDrawObjectFrame* pFrame)
{
    if (pFrame != m_pTitleFrame)
        ExchangeLink(AttrTitleFrame, m_pTitleFrame, pFrame, 0, 0);
    return 1;
}

int CPageFrame::SetSecondaryHFFrame(CDrawObjectFrame* pFrame)
{
    if (pFrame != m_pSecondaryHF)
        ExchangeLink(AttrSecondaryHF, m_pSecondaryHF, pFrame, 0, 0);
    return 1;
}

int CPageFrame::SetPrimaryHFFrame(CDrawObjectFrame* pFrame)
{
    if (pFrame != m_pPrimaryHF)
        ExchangeLink(AttrPrimaryHF, m_pPrimaryHF, pFrame, 0, 0);
    return 1;
}

int CPageFrame::SetLayout(CLayoutPageFrame* pLayout)
{
    if (pLayout == m_pLayout)
        return 1;
    ExchangeLink(AttrLayout, m_pLayout, pLayout, 1, 1);
    SetMaster(nullptr);
    NotifyAttribute(PhaseAfter);
    return 1;
}

int CPageFrame::SetLayoutApplied(int bApplied)
{
    RecordAttribute(AttrLayoutApplied);
    m_bLayoutApplied = bApplied;
    return 1;
}

int CPageFrame::SetNoBackground(int bNoBackground)
{
    RecordAttribute(AttrNoBackground);
    m_bNoBackground = bNoBackground;
    return 1;
}

int CPageFrame::SetPageSize(LONG nWidth, LONG nHeight)
{
    if (nWidth == m_pageSize.cx && nHeight == m_pageSize.cy)
        return 1;
    RecordAttribute(AttrPageSize);
    NotifyAttribute(PhaseBefore);
    m_pageSize = SIZE{nWidth, nHeight};
    NotifyAttribute(PhaseAfter);
    return 1;
}

int CPageFrame::SetPageFormat(CPageFormat* pFormat)
{
    if (pFormat && pFormat == m_pPageFormat)
        return 1;
    RecordAttribute(AttrPageFormat);
    if (!m_pPageFormat && pFormat) {
        SIZE size = sizeOf(pFormat);
        SetPageSize(size.cx, size.cy);
    }
    if (m_pPageFormat) {
        NotifyAttribute(PhaseBefore);
        dropLink(m_pPageFormat);
    }
    if (pFormat && pFormat->GetInnerFormat())
        m_pPageFormat = new CPageFormat(pFormat->GetInnerFormat());
    return 1;
}

int CPageFrame::ChangeLayout(CLayoutPageFrame* pLayout, int bRemoveOld)
{
    if (bRemoveOld)
        RemoveFramesOwnedBy(m_pLayout);
    SetLayout(pLayout);
    SetLayoutApplied(0);
    return 1;
}

void CPageFrame::ReleaseThumbnail()
{
    dropLink(m_pStoredThumbnail);
}

// ---------------------------------------------------------------------------------------------
// Undo hooks

WAttrValue CPageFrame::GetAttribute(int nId)
{
    switch (nId) {
    case AttrPageSize:
        return reinterpret_cast<WAttrValue>(new SIZE(m_pageSize));
    case AttrNoBackground:
        return m_bNoBackground;
    case AttrSecondaryHFPlaced:
        return m_bSecondaryHFPlaced;
    case AttrPrimaryHFPlaced:
        return m_bPrimaryHFPlaced;
    case AttrLayoutApplied:
        return m_bLayoutApplied;
    // The held links keep a reference of their own, so that an undo step never holds a page
    // or frame that has gone.
    case AttrBackground:
        AddReference(m_pBackground);
        return reinterpret_cast<WAttrValue>(m_pBackground);
    case AttrMaster:
        AddReference(m_pMaster);
        return reinterpret_cast<WAttrValue>(m_pMaster);
    case AttrBodyFrame:
        AddReference(m_pBodyFrame);
        return reinterpret_cast<WAttrValue>(m_pBodyFrame);
    case AttrTitleFrame:
        AddReference(m_pTitleFrame);
        return reinterpret_cast<WAttrValue>(m_pTitleFrame);
    case AttrLayout:
        AddReference(m_pLayout);
        return reinterpret_cast<WAttrValue>(m_pLayout);
    case AttrSecondaryHF:
        AddReference(m_pSecondaryHF);
        return reinterpret_cast<WAttrValue>(m_pSecondaryHF);
    case AttrPrimaryHF:
        AddReference(m_pPrimaryHF);
        return reinterpret_cast<WAttrValue>(m_pPrimaryHF);
    case AttrPageFormat:
        AddReference(m_pPageFormat);
        return reinterpret_cast<WAttrValue>(m_pPageFormat);
    case AttrFillFrame:
        return reinterpret_cast<WAttrValue>(m_pFillFrame ? m_pFillFrame->Clone() : nullptr);
    default:
        return CGroupFrame::GetAttribute(nId);
    }
}

namespace {

// Exchanges a counted link through its setter: the holder's reference goes to the page, the
// page's former link comes back with a reference for the holder.
template <class T, class Setter>
void exchangeHeldLink(WAttrValue* pValue, T* pCurrent, Setter set)
{
    T* pHeld = reinterpret_cast<T*>(*pValue);
    AddReference(pCurrent);
    set(pHeld);
    releaseLink(pHeld);
    *pValue = reinterpret_cast<WAttrValue>(pCurrent);
}

} // namespace

void CPageFrame::SetAttribute(int nId, WAttrValue* pValue)
{
    auto exchangeFlag = [&](int& rFlag, int nChange) {
        void* pOrigin = nChange ? static_cast<WObject*>(this) : nullptr;
        if (m_nNotify)
            NotifyObservers(PhaseBefore, nChange, nChange ? pOrigin : nullptr);
        WAttrValue former = rFlag;
        rFlag = static_cast<int>(*pValue);
        *pValue = former;
        if (m_nNotify)
            NotifyObservers(PhaseAfter, nChange, nChange ? pOrigin : nullptr);
    };
    switch (nId) {
    case AttrPageSize: {
        if (m_nNotify)
            NotifyObservers(PhaseBefore, ChangeFrameAttribute, nullptr);
        std::swap(m_pageSize, *reinterpret_cast<SIZE*>(*pValue));
        if (m_nNotify)
            NotifyObservers(PhaseAfter, ChangeFrameAttribute, nullptr);
        return;
    }
    case AttrNoBackground:
        exchangeFlag(m_bNoBackground, ChangeFrameAttribute);
        return;
    case AttrSecondaryHFPlaced:
        exchangeFlag(m_bSecondaryHFPlaced, ChangeFrameAttribute);
        return;
    case AttrPrimaryHFPlaced:
        exchangeFlag(m_bPrimaryHFPlaced, ChangeFrameAttribute);
        return;
    case AttrLayoutApplied:
        exchangeFlag(m_bLayoutApplied, ChangeGeneral);
        return;
    case AttrBackground:
        exchangeHeldLink(pValue, m_pBackground, [this](CPageFrame* p) { SetBackground(p); });
        return;
    case AttrMaster: {
        // The holder receives the master the page answered before, which may be its layout's.
        CMasterPageFrame* pHeld = reinterpret_cast<CMasterPageFrame*>(*pValue);
        CMasterPageFrame* pFormer = GetMaster();
        AddReference(pFormer);
        SetMaster(pHeld);
        releaseLink(pHeld);
        *pValue = reinterpret_cast<WAttrValue>(pFormer);
        return;
    }
    case AttrBodyFrame:
        exchangeHeldLink(pValue, m_pBodyFrame, [this](CDrawObjectFrame* p) { SetBodyFrame(p); });
        return;
    case AttrTitleFrame:
        exchangeHeldLink(pValue, m_pTitleFrame,
                         [this](CDrawObjectFrame* p) { SetTitleFrame(p); });
        return;
    case AttrLayout:
        exchangeHeldLink(pValue, m_pLayout, [this](CLayoutPageFrame* p) { SetLayout(p); });
        return;
    case AttrSecondaryHF:
    case AttrPrimaryHF: {
        if (m_nNotify) {
            NotifyObservers(PhaseBefore, ChangeGeneral, nullptr);
            NotifyObservers(PhaseAfter, ChangeGeneral, nullptr);
        }
        if (nId == AttrPrimaryHF)
            exchangeHeldLink(pValue, m_pPrimaryHF,
                             [this](CDrawObjectFrame* p) { SetPrimaryHFFrame(p); });
        else
            exchangeHeldLink(pValue, m_pSecondaryHF,
                             [this](CDrawObjectFrame* p) { SetSecondaryHFFrame(p); });
        return;
    }
    case AttrFillFrame:
        exchangeHeldLink(pValue, m_pFillFrame, [this](CDrawObjectFrame* p) { SetFillFrame(p); });
        return;
    case AttrPageFormat: {
        CPageFormat* pHeld = reinterpret_cast<CPageFormat*>(*pValue);
        *pValue = reinterpret_cast<WAttrValue>(m_pPageFormat);
        m_pPageFormat = pHeld;
        if (m_nNotify)
            NotifyObservers(PhaseAfter, ChangeFrameAttribute, static_cast<WObject*>(this));
        return;
    }
    default:
        CGroupFrame::SetAttribute(nId, pValue);
    }
}

void CPageFrame::FreeAttribute(int nId, WAttrValue value)
{
    switch (nId) {
    case AttrPageSize:
        delete reinterpret_cast<SIZE*>(value);
        return;
    case AttrNoBackground:
    case AttrSecondaryHFPlaced:
    case AttrPrimaryHFPlaced:
    case AttrLayoutApplied:
        return;
    case AttrBackground:
    case AttrMaster:
    case AttrBodyFrame:
    case AttrTitleFrame:
    case AttrLayout:
    case AttrSecondaryHF:
    case AttrPrimaryHF:
    case AttrFillFrame:
    case AttrPageFormat:
        releaseLink(reinterpret_cast<WObject*>(value));
        return;
    default:
        CGroupFrame::FreeAttribute(nId, value);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing and events

int CPageFrame::Draw(CDrawEnv* pEnv)
{
    int bOk = 1;
    // Pictures of the page (thumbnails) draw the whole background phase too: a page with both
    // its own fill and a background page would otherwise lose its fill in them.
    if (pEnv && (pEnv->m_nFlags & CDrawEnv::DrawPageBackgrounds) && !m_bNoBackground) {
        bOk = DrawFill(pEnv);
        if (m_pBackground) {
            // The background page's children only: its own fill, background and placeholders
            // are not drawn again.
            const WTime* pSaved = pEnv->m_pTime;
            pEnv->m_pTime = nullptr;
            if (!m_pBackground->CGroupFrame::Draw(pEnv))
                bOk = 0;
            pEnv->m_pTime = pSaved;
        }
    }
    if (!bOk)
        return 0;
    return CGroupFrame::Draw(pEnv) ? 1 : 0;
}

int CPageFrame::DrawFill(CDrawEnv* pEnv)
{
    if (m_pFillFrame) {
        if (!pEnv->m_pPageRect)
            return 1;
        WorldRect rect;
        m_pFillFrame->GetRectAtTime(&rect, nullptr);
        const WorldRect& page = *pEnv->m_pPageRect;
        if (rect.left != page.left || rect.top != page.top || rect.right != page.right ||
            rect.bottom != page.bottom)
            m_pFillFrame->SetRectAtTime(&page, nullptr);
        return m_pFillFrame->Draw(pEnv) ? 1 : 0;
    }
    if (m_pBackground) {
        const WTime* pSaved = pEnv->m_pTime;
        pEnv->m_pTime = nullptr;
        int bOk = m_pBackground->DrawFill(pEnv) ? 1 : 0;
        pEnv->m_pTime = pSaved;
        return bOk;
    }
    return 1;
}

int CPageFrame::OnAnimEvent(int nEvent, CDrawEnv* pEnv)
{
    int bOk = CGroupFrame::OnAnimEvent(nEvent, pEnv) != 0;
    if (m_pBackground && !m_pBackground->OnAnimEvent(nEvent, pEnv))
        bOk = 0;
    if (m_pFillFrame && !m_pFillFrame->OnAnimEvent(nEvent, pEnv))
        bOk = 0;
    return bOk;
}

// ---------------------------------------------------------------------------------------------
// Children

int CPageFrame::InsertChild(CFrame* pFrame, CFrame* pBefore, int bAdopt)
{
    if (!pFrame)
        return 0;
    if (pFrame->IsKindOf(RUNTIME_CLASS(CDrawObjectFrame))) {
        CDrawObjectFrame* pContentFrame = static_cast<CDrawObjectFrame*>(pFrame);
        if (CDrawObject* pContent = pContentFrame->GetContent()) {
            if (pContent->IsKindOf(RUNTIME_CLASS(CBodyTextObject)) && !m_pBodyFrame)
                SetBodyFrame(pContentFrame);
            else if (pContent->IsKindOf(RUNTIME_CLASS(CTitleTextObject)) && !m_pTitleFrame)
                SetTitleFrame(pContentFrame);
            else if (pContent->IsKind(KindPrimaryHFText) && !IsPrimaryHFShown())
                SetPrimaryHFFrame(pContentFrame);
            else if (pContent->IsKind(KindSecondaryHFText) && !IsSecondaryHFShown())
                SetSecondaryHFFrame(pContentFrame);
        }
    }
    pFrame->FitTimesInto(this);
    return CGroupFrame::InsertChild(pFrame, pBefore, bAdopt) ? 1 : 0;
}

int CPageFrame::RemoveChild(CFrame* pFrame)
{
    if (!pFrame)
        return 0;
    if (pFrame == FrameOf(m_pBodyFrame) || pFrame == FrameOf(m_pTitleFrame)) {
        pFrame->SetOwner(nullptr);
        // The field's reference keeps the frame alive until the group lets it go.
        AddReference(pFrame);
        if (pFrame == FrameOf(m_pBodyFrame))
            SetBodyFrame(nullptr);
        else
            SetTitleFrame(nullptr);
        int bOk = CGroupFrame::RemoveChild(pFrame);
        pFrame->Release();
        return bOk;
    }
    if (pFrame == FrameOf(m_pPrimaryHF) || pFrame == FrameOf(m_pSecondaryHF))
        pFrame->SetOwner(nullptr);
    return CGroupFrame::RemoveChild(pFrame);
}

int CPageFrame::SelectFramesInRect(const WTime* pTime, const WorldRect* pRect)
{
    CFrameSelection* pSelection = GetOwnSelection();
    if (!pSelection)
        return 1;
    pSelection->BeginChange();
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pChild = GetChildAt(i);
        if (pChild && pChild->IsInsideRect(pRect, pTime))
            pSelection->Select(pChild, 1, 0, 0);
    }
    pSelection->EndChange();
    return 1;
}

int CPageFrame::InsertFrameByTransaction(CFrame* pFrame)
{
    if (!pFrame)
        return 0;
    CFrameSelection* pFrames = new CFrameSelection;
    pFrames->Select(pFrame, 1, 0, 1);
    CShowDoc* pDocument = pages_internal::ShowDocOf(this);
    pages_internal::PerformInOpenStep(
        new CInsertTransaction(pFrames, this, GetLastChild(), 0, pDocument, 1, 0), pDocument);
    pFrames->Release();
    return 1;
}

int CPageFrame::RemoveFrameByTransaction(CFrame* pFrame)
{
    if (!pFrame)
        return 0;
    CFrameSelection* pFrames = new CFrameSelection;
    pFrames->Select(pFrame, 1, 0, 1);
    pages_internal::RemoveInOpenStep(pFrames, pages_internal::ShowDocOf(this));
    pFrames->Release();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Header and footer

void CPageFrame::ShowHF(CDrawObjectFrame* pFrame, int& rPlaced, int nPlacedId, int bShow)
{
    if (!pFrame)
        return;
    int bChild = HasChild(pFrame);
    if (!bShow) {
        if (bChild)
            RemoveFrameByTransaction(pFrame);
        return;
    }
    if (!bChild) {
        CMasterPageFrame* pMaster = GetMaster();
        if (!pFrame->GetOwner() && pMaster) {
            CDrawObjectFrame* pMasterHF = pFrame == m_pPrimaryHF ? pMaster->GetPrimaryHFFrame()
                                                                 : pMaster->GetSecondaryHFFrame();
            pFrame->SetOwner(pMasterHF);
        }
        InsertFrameByTransaction(pFrame);
        pFrame->ApplyOwnerAttributes(0);
    }
    RecordAttribute(nPlacedId);
    rPlaced = 1;
}

void CPageFrame::ShowPrimaryHF(int bShow)
{
    ShowHF(m_pPrimaryHF, m_bPrimaryHFPlaced, AttrPrimaryHFPlaced, bShow);
}

void CPageFrame::ShowSecondaryHF(int bShow)
{
    ShowHF(m_pSecondaryHF, m_bSecondaryHFPlaced, AttrSecondaryHFPlaced, bShow);
}

int CPageFrame::ApplyHFText(CDrawObjectFrame* pFrame, int nKind, int bPlaced,
                            const CTextObject* pText, int bPrimary)
{
    if (!pText || !pFrame || !pFrame->GetContent() || !pFrame->GetContent()->IsKind(nKind))
        return 0;
    // A frame never shown is placed first: only on the page does it record its changes in the
    // page's history, so that undoing the step takes the new text back as well as the frame.
    if (!bPlaced) {
        if (bPrimary)
            ShowPrimaryHF(1);
        else
            ShowSecondaryHF(1);
    }
    CDrawObject* pContent = pText->Clone();
    pFrame->SetContent(pContent);
    // The text comes formatted by the user: its text attributes no longer follow the owner's
    // header or footer, as after any formatting of the user's.
    pContent->SetAttributeValue(CTextObject::KeyTextAttributes, 0);
    return 1;
}

int CPageFrame::ApplyPrimaryHFText(const CTextObject* pText)
{
    return ApplyHFText(m_pPrimaryHF, KindPrimaryHFText, m_bPrimaryHFPlaced, pText, 1);
}

int CPageFrame::ApplySecondaryHFText(const CTextObject* pText)
{
    return ApplyHFText(m_pSecondaryHF, KindSecondaryHFText, m_bSecondaryHFPlaced, pText, 0);
}

// ---------------------------------------------------------------------------------------------
// Page format

int CPageFrame::FitToPageFormat()
{
    if (!m_pPageFormat)
        return 0;
    SIZE newSize = sizeOf(m_pPageFormat);
    LONG nMode = scalingModeOf(m_pPageFormat);
    if (nMode == 2) {
        SetPageSize(newSize.cx, newSize.cy);
        return 1;
    }
    SIZE old = m_pageSize;
    double sx = old.cx != 0 ? static_cast<double>(newSize.cx) / old.cx : 1.0;
    double sy = old.cy != 0 ? static_cast<double>(newSize.cy) / old.cy : 1.0;
    if (sx == 1.0 && sy == 1.0)
        return 0;
    if (nMode == 0)
        sx = sy = std::min(sx, sy);
    CMatrix matrix;
    matrix.GetMatrix().ScaleAbout(static_cast<float>(sx), static_cast<float>(sy), 0, 0);
    CFrameSelection* pFrames = new CFrameSelection;
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pChild = GetChildAt(i);
        if (!pChild)
            continue;
        bool bFollows = pChild->GetOwner() && pChild->FindAttribute(KeyPosition) &&
                        pChild->FindAttribute(KeySize);
        if (!bFollows)
            pFrames->Select(pChild, 1, 0, 1);
    }
    pages_internal::TransformInOpenStep(pFrames, pages_internal::ShowDocOf(this), matrix);
    pFrames->Release();
    SetPageSize(newSize.cx, newSize.cy);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Stored form

void CPageFrame::CheckLinksAfterLoad()
{
    // Draw, GetMaster and UpdateFromOwner follow these links; a file whose links lead back to
    // this page would make them recurse for ever.
    std::set<const CPageFrame*> seen;
    std::vector<const CPageFrame*> pending = {m_pBackground, m_pLayout, m_pMaster};
    while (!pending.empty()) {
        const CPageFrame* pPage = pending.back();
        pending.pop_back();
        if (!pPage || !seen.insert(pPage).second)
            continue;
        if (pPage == this)
            AfxThrowArchiveException(CArchiveException::badIndex);
        pending.push_back(pPage->m_pBackground);
        pending.push_back(pPage->m_pLayout);
        pending.push_back(pPage->m_pMaster);
    }
}

void CPageFrame::Serialize(CArchive& ar)
{
    const BOOL bRunTime = CShowDoc::IsRunTimeArchive(ar);
    {
        SerializingScope serializing(this);
        if (ar.IsStoring()) {
            ar << static_cast<const CObject*>(m_pBackground);
            // The run-time player needs no master: the page's layout and background hold
            // what it shows.
            if (!bRunTime)
                ar << static_cast<const CObject*>(m_pMaster);
            ar << static_cast<const CObject*>(m_pFillFrame);
            ar << static_cast<const CObject*>(m_pSecondaryHF);
            ar << static_cast<const CObject*>(m_pPrimaryHF);
            ar << static_cast<const CObject*>(m_pBodyFrame);
            ar << static_cast<const CObject*>(m_pTitleFrame);
            ar << static_cast<const CObject*>(m_pLayout);
            ar << static_cast<const CObject*>(m_pPageFormat);
            ar << static_cast<LONG>(m_bNoBackground) << static_cast<LONG>(m_bLayoutApplied);
            ar << m_pageSize.cx << m_pageSize.cy;
            ar << static_cast<const CObject*>(m_pStoredThumbnail);
            ar << m_spareScale[0] << m_spareScale[1];
        } else {
            // Each object read is linked at once, so that the destructor frees it should a
            // later item fail.
            SetBackground(READ_LINK(ar, CPageFrame));
            if (!bRunTime)
                SetMaster(READ_LINK(ar, CMasterPageFrame));
            SetFillFrame(nullptr);
            SetFillFrame(READ_LINK(ar, CDrawObjectFrame));
            SetSecondaryHFFrame(READ_LINK(ar, CDrawObjectFrame));
            SetPrimaryHFFrame(READ_LINK(ar, CDrawObjectFrame));
            SetBodyFrame(READ_LINK(ar, CDrawObjectFrame));
            SetTitleFrame(READ_LINK(ar, CDrawObjectFrame));
            SetLayout(READ_LINK(ar, CLayoutPageFrame));
            CPageFormat* pFormat =
                static_cast<CPageFormat*>(ar.ReadHeldObject(RUNTIME_CLASS(CPageFormat)));
            AddReference(pFormat);
            dropLink(m_pPageFormat);
            m_pPageFormat = pFormat;
            CheckLinksAfterLoad();
            LONG nNoBackground, nLayoutApplied;
            ar >> nNoBackground >> nLayoutApplied;
            SetNoBackground(nNoBackground != 0);
            SetLayoutApplied(nLayoutApplied != 0);
            ar >> m_pageSize.cx >> m_pageSize.cy;
            WBitmapObject* pThumbnail =
                static_cast<WBitmapObject*>(ar.ReadHeldObject(RUNTIME_CLASS(WBitmapObject)));
            AddReference(pThumbnail);
            dropLink(m_pStoredThumbnail);
            m_pStoredThumbnail = pThumbnail;
            ar >> m_spareScale[0] >> m_spareScale[1];
        }
    }
    CGroupFrame::Serialize(ar);
}
