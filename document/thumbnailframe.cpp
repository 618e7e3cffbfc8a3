#include "document/thumbnailframe.h"

#include "document/pageformat.h"
#include "document/pageframe.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CThumbnailFrame, CFrame, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CPageThumbnailFrame, CThumbnailFrame, VERSIONABLE_SCHEMA | 1)

CThumbnailFrame::CThumbnailFrame(CFrame* pShown, int bQuickDraw) : m_bQuickDraw(bQuickDraw)
{
    SetShownObject(pShown);
}

CThumbnailFrame::CThumbnailFrame(const CThumbnailFrame& other)
    : CFrame(other), m_bQuickDraw(other.m_bQuickDraw), m_sourceRect(other.m_sourceRect),
      m_bKeepAspect(other.m_bKeepAspect)
{
    SetShownObject(other.m_pShown);
}

CThumbnailFrame::~CThumbnailFrame()
{
    if (CFrame* pShown = m_pShown) {
        m_pShown = nullptr;
        pShown->RemoveObserver(this);
        pShown->Release();
    }
}

int CThumbnailFrame::SetShownObject(CFrame* pShown)
{
    if (pShown == m_pShown)
        return 1;
    RecordAttribute(AttrShownObject);
    if (CFrame* pOld = m_pShown) {
        m_pShown = nullptr;
        pOld->RemoveObserver(this);
        pOld->Release();
    }
    m_pShown = pShown;
    if (pShown) {
        pShown->AddObserver(this);
        AddReference(pShown);
    }
    NotifyAttribute(PhaseAfter);
    return 1;
}

WAttrValue CThumbnailFrame::GetAttribute(int nId)
{
    switch (nId) {
    case AttrShownObject:
        AddReference(m_pShown);
        return reinterpret_cast<WAttrValue>(m_pShown);
    case AttrSourceRect:
        return reinterpret_cast<WAttrValue>(new WorldRect(m_sourceRect));
    case AttrKeepAspect:
        return m_bKeepAspect;
    default:
        return CFrame::GetAttribute(nId);
    }
}

void CThumbnailFrame::SetAttribute(int nId, WAttrValue* pValue)
{
    switch (nId) {
    case AttrShownObject: {
        CFrame* pHeld = reinterpret_cast<CFrame*>(*pValue);
        CFrame* pFormer = m_pShown;
        AddReference(pFormer);
        if (m_nNotify) {
            NotifyObservers(PhaseBefore, ChangeFrameAttribute, nullptr);
            NotifyObservers(PhaseAfter, ChangeFrameAttribute, nullptr);
        }
        SetShownObject(pHeld);
        if (pHeld)
            pHeld->Release();
        *pValue = reinterpret_cast<WAttrValue>(pFormer);
        return;
    }
    case AttrSourceRect:
        NotifyAttribute(PhaseBefore);
        std::swap(m_sourceRect, *reinterpret_cast<WorldRect*>(*pValue));
        NotifyAttribute(PhaseAfter);
        return;
    case AttrKeepAspect: {
        NotifyAttribute(PhaseBefore);
        WAttrValue former = m_bKeepAspect;
        m_bKeepAspect = static_cast<int>(*pValue);
        *pValue = former;
        NotifyAttribute(PhaseAfter);
        return;
    }
    default:
        CFrame::SetAttribute(nId, pValue);
    }
}

void CThumbnailFrame::FreeAttribute(int nId, WAttrValue value)
{
    switch (nId) {
    case AttrShownObject:
        if (CFrame* pHeld = reinterpret_cast<CFrame*>(value))
            pHeld->Release();
        return;
    case AttrSourceRect:
        delete reinterpret_cast<WorldRect*>(value);
        return;
    case AttrKeepAspect:
        return;
    default:
        CFrame::FreeAttribute(nId, value);
    }
}

void CThumbnailFrame::OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData)
{
    if (m_pShown && OriginOf(pData) == m_pShown && nPhase == PhaseAfter &&
        (nChange == ChangeThumbnail || nChange == ChangeFrameAttribute)) {
        NotifyChanged();
        return;
    }
    CFrame::OnNotifyWithData(pSender, nPhase, nChange, pData);
}

void CThumbnailFrame::Serialize(CArchive& ar)
{
    CFrame::Serialize(ar);
    SerializingScope serializing(this);
    if (ar.IsStoring()) {
        WorldRect source = GetSourceRect();
        ar << static_cast<const CObject*>(m_pShown);
        for (int i = 0; i < 2; ++i)
            ar << source.left << source.top << source.right << source.bottom;
        ar << static_cast<LONG>(m_bQuickDraw);
        return;
    }
    SetShownObject(nullptr);
    CFrame* pShown = static_cast<CFrame*>(ar.ReadObject(RUNTIME_CLASS(CFrame)));
    SetShownObject(pShown);
    WorldRect again;
    ar >> m_sourceRect.left >> m_sourceRect.top >> m_sourceRect.right >> m_sourceRect.bottom;
    ar >> again.left >> again.top >> again.right >> again.bottom;
    LONG nQuickDraw;
    ar >> nQuickDraw;
    m_bQuickDraw = nQuickDraw != 0;
}

WorldRect CPageThumbnailFrame::GetSourceRect() const
{
    CFrame* pShown = GetShownObject();
    if (pShown && pShown->IsKindOf(RUNTIME_CLASS(CPageFrame))) {
        if (CPageFormat* pFormat = static_cast<CPageFrame*>(pShown)->GetPageFormat()) {
            LONG w = pFormat->GetPageWidth() / 2, h = pFormat->GetPageHeight() / 2;
            return WorldRect{-w, h, w, -h};
        }
    }
    return CThumbnailFrame::GetSourceRect();
}
