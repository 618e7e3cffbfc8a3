#include "document/thumbnailframe.h"

#include "document/ownerlink.h"
#include "document/pageformat.h"
#include "document/pageframe.h"
#include "fills/fillrecords.h"
#include "graphics/affinematrix.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "platform/framework/archive.h"
#include "platform/gdi/dcscope.h"
#include "udx/udx.h"

#include <algorithm>

namespace {

// The page centred on the origin, from its format; false without a format.
bool pageRectOf(CFrame* pObject, WorldRect* pOut)
{
    if (!pObject || !pObject->IsKindOf(RUNTIME_CLASS(CPageFrame)))
        return false;
    CPageFormat* pFormat = static_cast<CPageFrame*>(pObject)->GetPageFormat();
    if (!pFormat)
        return false;
    LONG w = pFormat->GetPageWidth() / 2, h = pFormat->GetPageHeight() / 2;
    *pOut = WorldRect{-w, h, w, -h};
    return true;
}

// Normalised with y pointing up: left <= right, bottom <= top.
WorldRect upright(const WorldRect& rect)
{
    return WorldRect{std::min(rect.left, rect.right), std::max(rect.top, rect.bottom),
                     std::max(rect.left, rect.right), std::min(rect.top, rect.bottom)};
}

// Height over width, 1.0 for a zero width, rounded to three decimals.
LONG ratioThousandths(double height, double width)
{
    double ratio = width != 0 ? height / width : 1.0;
    return static_cast<LONG>((ratio + 0.0005) * 1000);
}

// The solid black pen that outlines a fully drawn thumbnail.
OutlineRecord blackOutline()
{
    OutlineRecord outline;
    OutlineRecordInitDefault(&outline, TRUE);
    outline.width = 3968;
    outline.color.comp[1] = 0;
    PSOptionsInit(&outline.psOptions);
    return outline;
}

} // namespace

IMPLEMENT_SERIAL(CThumbnailFrame, CFrame, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CPageThumbnailFrame, CThumbnailFrame, VERSIONABLE_SCHEMA | 1)

CThumbnailFrame::CThumbnailFrame(CFrame* pShown, int bQuickDraw) : m_bQuickDraw(bQuickDraw)
{
    SetShownObject(pShown);
}

CThumbnailFrame::CThumbnailFrame(const CThumbnailFrame& other)
    : CFrame(other), m_nDrawGeneration(other.m_nDrawGeneration),
      m_nDrawBudget(other.m_nDrawBudget), m_bQuickDraw(other.m_bQuickDraw),
      m_sourceRect(other.m_sourceRect), m_bKeepAspect(other.m_bKeepAspect)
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

void CThumbnailFrame::SetKeepAspect(int bKeepAspect)
{
    RecordAttribute(AttrKeepAspect);
    m_bKeepAspect = bKeepAspect;
}

int CThumbnailFrame::Draw(CDrawEnv* pEnv)
{
    LONG nGeneration = CDrawEnv::GetConstructedCount();
    if (m_nDrawGeneration == nGeneration) {
        if (m_nDrawBudget <= 0)
            return 1;
        --m_nDrawBudget;
    } else {
        m_nDrawBudget = 10;
        m_nDrawGeneration = nGeneration;
    }
    CFrame::Draw(pEnv);
    if (!pEnv)
        return 1;
    WorldRect dst = RectAt(nullptr);
    if (!(pEnv->m_nFlags & CDrawEnv::DrawContentDirectly) && m_bQuickDraw) {
        if (m_pShown)
            m_pShown->DrawThumbnail(pEnv->m_pRenderContext, &dst);
        if (ScaledDC* sdc = pEnv->m_pRenderContext ? pEnv->m_pRenderContext->GetScaledDC()
                                                   : nullptr) {
            DcSelect pen(sdc->hdc, GetStockObject(BLACK_PEN));
            DcSelect brush(sdc->hdc, GetStockObject(NULL_BRUSH));
            SdcRectangle(sdc, dst.left, dst.top, dst.right, dst.bottom);
        }
        return 1;
    }

    WUdxHead* pPipeline = pEnv->m_pPipeline;
    const WorldRect target = upright(dst), source = GetSourceRect();
    // An unmappable source (zero width or height) pictures nothing. The mapping comes first, so
    // that it reaches the device (quick pictures draw on the device context directly); the
    // picture is then clipped to the source, which the mapping puts on the target.
    const bool bMapped = UdxPushMapping(pPipeline, &source, &target) == UdxOk;
    bool bPicture = false;
    if (bMapped) {
        const WorldRect clip = upright(source);
        UdxClipShape header = {};
        header.kind = UdxClipRect;
        header.rect = {clip.top, clip.left, clip.bottom, clip.right};
        bPicture = UdxBeginPicture(pPipeline, &header, 1) == UdxOk;
    }
    if (bMapped && m_pShown) {
        const DWORD nBits = CDrawEnv::PagePicture | CDrawEnv::RenderingPicture;
        DWORD nSaved = pEnv->m_nFlags & nBits;
        pEnv->m_nFlags |= nBits;
        // A page shown here fills its own page, not the page the thumbnail stands on.
        const WorldRect* pSavedPage = pEnv->m_pPageRect;
        WorldRect shownPage;
        if (pageRectOf(m_pShown, &shownPage))
            pEnv->m_pPageRect = &shownPage;
        m_pShown->Draw(pEnv);
        pEnv->m_pPageRect = pSavedPage;
        pEnv->m_nFlags = (pEnv->m_nFlags & ~nBits) | nSaved;
    }
    if (bPicture)
        (void)UdxEndPicture(pPipeline);
    if (bMapped)
        (void)UdxPopMapping(pPipeline);
    OutlineRecord outline = blackOutline();
    const UdxAttributePair pair = {nullptr, &outline, nullptr, 0, nullptr};
    (void)UdxDrawRectFromBounds(pPipeline, &pair, &target, nullptr, nullptr);
    return 1;
}

int CThumbnailFrame::UpdateFromOwner()
{
    // Thumbnails that show each other (or themselves, as a damaged file can make them) would
    // update one another without end.
    if (m_bUpdating)
        return 1;
    m_bUpdating = 1;
    if (m_pShown)
        m_pShown->UpdateFromOwner();
    int nResult = CFrame::UpdateFromOwner();
    FitToPageAspect();
    m_bUpdating = 0;
    return nResult;
}

void CThumbnailFrame::FitToPageAspect()
{
    if (!m_bKeepAspect || !m_pShown || !m_pShown->IsKind(KindPageFrame))
        return;
    WorldRect frame = upright(RectAt(nullptr));
    WorldRect page;
    if (!pageRectOf(m_pShown, &page))
        page = frame;
    page = upright(page);
    if (frame.left == page.left && frame.top == page.top && frame.right == page.right &&
        frame.bottom == page.bottom)
        return;

    WorldRect fitted = frame;
    CFrame* pOwner = GetOwner() && GetOwner()->IsKindOf(RUNTIME_CLASS(CFrame))
                         ? static_cast<CFrame*>(GetOwner())
                         : nullptr;
    if (pOwner && FindAttribute(KeySize)) {
        WorldRect owner;
        pOwner->GetRectAtTime(&owner, nullptr);
        owner = upright(owner);
        LONG ow = owner.right - owner.left, oh = owner.top - owner.bottom;
        LONG fw = fitted.right - fitted.left, fh = fitted.top - fitted.bottom;
        if (fw < ow && fh < oh) {
            LONG dx = (ow - fw) / 2, dy = (oh - fh) / 2;
            fitted = WorldRect{fitted.left - dx, fitted.top + dy, fitted.right + dx,
                               fitted.bottom - dy};
        }
    }
    double pw = page.right - page.left, ph = page.top - page.bottom;
    LONG fw = fitted.right - fitted.left, fh = fitted.top - fitted.bottom;
    if (ratioThousandths(ph, pw) == ratioThousandths(fh, fw))
        return;
    double rPage = pw != 0 ? ph / pw : 1.0, rFrame = fw != 0 ? double(fh) / fw : 1.0;
    if (rPage < rFrame) {
        // Too tall: the height follows the width.
        LONG h = static_cast<LONG>(ph * fw / pw);
        LONG d = (fh - h) / 2;
        fitted.top -= d;
        fitted.bottom += d;
    } else {
        // Too wide: the width follows the height.
        LONG w = static_cast<LONG>(pw * fh / ph);
        LONG d = (fw - w) / 2;
        fitted.left += d;
        fitted.right -= d;
    }
    if (fitted.left == frame.left && fitted.top == frame.top && fitted.right == frame.right &&
        fitted.bottom == frame.bottom)
        return;

    DWORD nPosition = FindAttribute(KeyPosition), nSize = FindAttribute(KeySize);
    WAffineMatrix matrix;
    if (nPosition)
        matrix.Translate(fitted.left - frame.left, fitted.top - frame.top);
    double oldW = frame.right - frame.left, oldH = frame.top - frame.bottom;
    WAffineMatrix scale;
    scale.ScaleAbout(static_cast<float>(oldW ? (fitted.right - fitted.left) / oldW : 1.0),
                     static_cast<float>(oldH ? (fitted.top - fitted.bottom) / oldH : 1.0),
                     fitted.left, fitted.top);
    matrix.Concatenate(scale);
    TransformByTransaction(this, matrix);
    if (nPosition)
        SetAttributeValue(KeyPosition, nPosition);
    if (nSize)
        SetAttributeValue(KeySize, nSize);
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
        // Thumbnails showing each other would pass the change around without end.
        if (!m_bRelaying) {
            m_bRelaying = 1;
            NotifyChanged();
            m_bRelaying = 0;
        }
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
    // The shown object is counted: the thumbnail itself or a page enclosing it would never be
    // freed.
    CFrame* pShown = static_cast<CFrame*>(ar.ReadHeldObject(RUNTIME_CLASS(CFrame)));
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
    WorldRect page;
    if (pageRectOf(GetShownObject(), &page))
        return page;
    return CThumbnailFrame::GetSourceRect();
}
