// Graphic text: the shape over a WGeoText, its undoable text operations and its path object.
#include "objects/graphictext.h"

#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "graphics/affinematrix.h"
#include "graphics/geocurve.h"
#include "graphics/path.h"
#include "graphics/transactionlist.h"
#include "objects/geotext.h"
#include "platform/framework/archive.h"
#include "platform/framework/lists.h"
#include "text/texteditops.h"
#include "text/textproof.h"
#include "text/textsplit.h"
#include "udx/udx.h"

#include <algorithm>
#include <memory>
#include <vector>

IMPLEMENT_SERIAL(WGraphicText, WGraphicShape, VERSIONABLE_SCHEMA | 1)

LONG GraphicTextHitByBounds = 0;

namespace {

// The texts read since the last BeginGraphicTextIO, waiting for their paths; only while an
// archive is between BeginGraphicTextIO and EndGraphicTextIO.
struct PendingTexts {
    bool open = false;
    std::vector<WGraphicText*> texts;
};

PendingTexts& pendingTexts()
{
    static PendingTexts pending;
    return pending;
}

bool isPending(const WGraphicText* pText)
{
    const PendingTexts& p = pendingTexts();
    return p.open && std::find(p.texts.begin(), p.texts.end(), pText) != p.texts.end();
}

void dropPending(const WGraphicText* pText)
{
    auto& texts = pendingTexts().texts;
    texts.erase(std::remove(texts.begin(), texts.end(), pText), texts.end());
}

WorldRect normalised(const WorldRect& r)
{
    return WorldRect{std::min(r.left, r.right), std::max(r.top, r.bottom), std::max(r.left, r.right),
                     std::min(r.top, r.bottom)};
}

} // namespace

WGraphicText::WGraphicText()
    : WGraphicShape(new WGeoText, TRUE, nullptr, nullptr)
{
}

WGraphicText::WGraphicText(WGeoText* pGeometry)
    : WGraphicShape(pGeometry, TRUE, nullptr, nullptr)
{
    UpdatePath();
    centreOnBounds();
}

WGraphicText::WGraphicText(const WGraphicText& other) : WGraphicShape()
{
    CopyMembers(other);
    CopyFrom(other);
    if (WGeoText* pGeo = GetGeoText(); pGeo && pGeo->Straighten(FALSE))
        UpdatePath();
}

WGraphicText::~WGraphicText()
{
    unobserve();
    dropPending(this);
}

void WGraphicText::InitAttributes(WFillHandle* pFill, WOutlineHandle* pOutline)
{
    if (pFill)
        SetFillHandle(pFill);
    if (pOutline)
        SetOutlineHandle(pOutline);
    unobserve();
    m_pPathObject = nullptr;
    m_bFollowing = 0;
}

WGeoText* WGraphicText::GetGeoText() const
{
    return dynamic_cast<WGeoText*>(GetGeometry());
}

void WGraphicText::notifyGeneral(int nPhase)
{
    if (m_nNotify)
        NotifyObservers(nPhase, ChangeGeneral, nullptr);
}

template <class Operation>
void WGraphicText::aroundChange(Operation op)
{
    WGeoText* pGeo = GetGeoText();
    if (!pGeo)
        return;
    notifyGeneral(PhaseBefore);
    op(*pGeo);
    UpdatePath();
    notifyGeneral(PhaseAfter);
}

template <class Operation>
void WGraphicText::changeText(Operation op)
{
    if (GetGeoText())
        RecordAttribute(AttrGeometry);
    aroundChange(op);
}

void WGraphicText::ApplyCharAttributes(const TextAttrSet& set)
{
    changeText([&](WGeoText& geo) { (void)geo.SetTextAttributes(set); });
}

LONG WGraphicText::ReplaceAll(const char* pszFind, const char* pszReplace, LONG nOption)
{
    LONG nReplaced = 0;
    changeText([&](WGeoText& geo) { nReplaced = geo.ReplaceAll(pszFind, pszReplace, nOption); });
    return nReplaced;
}

void WGraphicText::ChangeCase(LONG nKind)
{
    changeText([&](WGeoText& geo) { (void)TxtChangeCase(geo.GetStory(), nKind, 1, -1, -1); });
}

void WGraphicText::SetParagraphFlag(LONG nValue)
{
    changeText([&](WGeoText& geo) { (void)geo.SetParagraphFlag(nValue); });
}

// ---------------------------------------------------------------------------------------------
// Proofing passes

namespace {

// The decisions that change the text: a change or a deletion, once or for every match.
bool proofChangesText(LONG nAction)
{
    return nAction == 2 || (nAction >= 4 && nAction <= 7);
}

} // namespace

LONG WGraphicText::ProofBegin(LONG nScope)
{
    WGeoText* pGeo = GetGeoText();
    return pGeo && pGeo->GetStory() ? TxtProofBegin(pGeo->GetStory(), nScope) : 0;
}

LONG WGraphicText::ProofNext(HWND hWindow, ScaledDC* pContext, LONG nScope, BOOL bInteractive)
{
    LONG nResult = kTxtProofDone;
    aroundChange([&](WGeoText& geo) {
        if (geo.GetStory())
            nResult = TxtProofNext(geo.GetStory(), hWindow, pContext, nScope, bInteractive);
    });
    return nResult;
}

LONG WGraphicText::ProofApply(LONG nAction)
{
    LONG nResult = 0;
    auto apply = [&](WGeoText& geo) {
        if (geo.GetStory())
            nResult = TxtProofApply(geo.GetStory(), nAction);
    };
    if (proofChangesText(nAction))
        changeText(apply);
    else
        aroundChange(apply);
    return nResult;
}

LONG WGraphicText::ProofReset()
{
    WGeoText* pGeo = GetGeoText();
    return pGeo && pGeo->GetStory() ? TxtProofReset(pGeo->GetStory()) : 0;
}

// ---------------------------------------------------------------------------------------------
// The path object

void WGraphicText::unobserve()
{
    if (m_pPathObject)
        m_pPathObject->RemoveObserver(this);
}

void WGraphicText::centreOnBounds()
{
    WorldRect b;
    WGraphicShape::GetBounds(&b);
    SetCenter((b.left + b.right) / 2, (b.top + b.bottom) / 2);
}

BOOL WGraphicText::refitToPathObject(const TextPathFit* pFit)
{
    WGeoText* pGeo = GetGeoText();
    if (!pGeo || !m_pPathObject)
        return FALSE;
    if (auto* pShape = dynamic_cast<WGraphicShape*>(m_pPathObject)) {
        std::unique_ptr<WGeoShape> pClone(pShape->CloneGeometry());
        return pFit ? pGeo->FitToGeometry(pClone.get(), *pFit) : pGeo->RefitToGeometry(pClone.get());
    }
    std::unique_ptr<WPath> pPath(m_pPathObject->CopyPath());
    if (!pPath)
        return FALSE;
    return pFit ? pGeo->FitToPath(*pPath, *pFit, WGeoText::PathOpen, FALSE)
                : pGeo->RefitToPath(*pPath, WGeoText::PathOpen, FALSE);
}

int WGraphicText::refitAfterPages(int bTaken)
{
    if (bTaken && m_pPathObject)
        changeText([this](WGeoText&) { (void)refitToPathObject(nullptr); });
    return bTaken;
}

int WGraphicText::ApplyPropertyPage(CPropertyPage* pPage)
{
    return refitAfterPages(WGraphicShape::ApplyPropertyPage(pPage));
}

int WGraphicText::ApplyPropertyPages(CPropertySheet* pSheet)
{
    return refitAfterPages(WGraphicShape::ApplyPropertyPages(pSheet));
}

BOOL WGraphicText::FitToPathObject(WGraphicObject* pObject, const TextPathFit& fit)
{
    if (!pObject || pObject == this)
        return FALSE;
    if (m_pPathObject)
        (void)DetachFromPath(TRUE);
    notifyGeneral(PhaseBefore);
    RecordAttribute(AttrGeometry);
    WGraphicObject* pPrevious = m_pPathObject;
    m_pPathObject = pObject;
    BOOL bFitted = refitToPathObject(&fit);
    m_pPathObject = pPrevious;
    if (bFitted) {
        RecordAttribute(AttrPathObject);
        m_pPathObject = pObject;
        pObject->AddObserver(this);
    }
    UpdatePath();
    centreOnBounds();
    notifyGeneral(PhaseAfter);
    return bFitted;
}

BOOL WGraphicText::DetachFromPath(BOOL bKeepShape)
{
    WGeoText* pGeo = GetGeoText();
    if (!pGeo)
        return FALSE;
    notifyGeneral(PhaseBefore);
    RecordAttribute(AttrGeometry);
    const BOOL bHadPath = pGeo->Straighten(bKeepShape);
    if (m_pPathObject) {
        RecordAttribute(AttrPathObject);
        unobserve();
        m_pPathObject = nullptr;
    }
    UpdatePath();
    centreOnBounds();
    notifyGeneral(PhaseAfter);
    return bHadPath;
}

void WGraphicText::OnNotify(WObject* pSender, int nPhase, int nChange)
{
    if (pSender != m_pPathObject || !m_pPathObject) {
        WGraphicShape::OnNotify(pSender, nPhase, nChange);
        return;
    }
    // Undo and redo give the text its own recorded state back.
    if (WTransactionList* pHistory = GetTransactionList(); pHistory && pHistory->IsBusy())
        return;
    switch (nPhase) {
    case PhaseBefore:
        m_pathObjectPlace = normalised([&] {
            WorldRect r;
            m_pPathObject->GetBounds(&r);
            return r;
        }());
        break;
    case PhaseAfter: {
        WorldRect now;
        m_pPathObject->GetBounds(&now);
        now = normalised(now);
        const WorldRect& was = m_pathObjectPlace;
        const bool bSameSize = now.right - now.left == was.right - was.left &&
                               now.top - now.bottom == was.top - was.bottom;
        if (m_bFollowing)
            break;
        if (nChange == ChangeBounds && bSameSize) {
            // Only moved: the text moves along and keeps its layout.
            WGraphicShape::Offset(now.left - was.left, now.bottom - was.bottom);
        } else {
            TextPathFit fit{};
            WGeoText* pGeo = GetGeoText();
            if (pGeo && TxtGetPathFit(pGeo->GetStory(), &fit))
                (void)FitToPathObject(m_pPathObject, fit);
        }
        break;
    }
    case PhaseGoingAway:
        (void)DetachFromPath(TRUE);
        break;
    default:
        break;
    }
}

WAttrValue WGraphicText::GetAttribute(int nId)
{
    if (nId == AttrPathObject)
        return reinterpret_cast<WAttrValue>(m_pPathObject);
    return WGraphicShape::GetAttribute(nId);
}

void WGraphicText::SetAttribute(int nId, WAttrValue* pValue)
{
    if (nId != AttrPathObject) {
        WGraphicShape::SetAttribute(nId, pValue);
        return;
    }
    // The bounds take in the path object's: observers read them again whichever of the
    // recorded members comes back last.
    if (m_nNotify)
        NotifyObservers(PhaseBefore, ChangeBounds, nullptr);
    WGraphicObject* pFormer = m_pPathObject;
    unobserve();
    m_pPathObject = reinterpret_cast<WGraphicObject*>(*pValue);
    if (m_pPathObject)
        m_pPathObject->AddObserver(this);
    *pValue = reinterpret_cast<WAttrValue>(pFormer);
    if (m_nNotify)
        NotifyObservers(PhaseAfter, ChangeBounds, nullptr);
}

void WGraphicText::FreeAttribute(int nId, WAttrValue value)
{
    if (nId != AttrPathObject)
        WGraphicShape::FreeAttribute(nId, value);
}

// ---------------------------------------------------------------------------------------------
// The shape interface

WGraphicObject* WGraphicText::Clone() const
{
    return new WGraphicText(*this);
}

void WGraphicText::GetBounds(WorldRect* pRect) const
{
    WGraphicShape::GetBounds(pRect);
    if (!m_pPathObject)
        return;
    WorldRect path;
    m_pPathObject->GetBounds(&path);
    const WorldRect a = normalised(*pRect), b = normalised(path);
    *pRect = WorldRect{std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right),
                       std::min(a.bottom, b.bottom)};
}

int WGraphicText::HitTest(LONG x, LONG y, LONG dx, LONG dy)
{
    if (GraphicTextHitByBounds) {
        WorldRect b;
        WGraphicShape::GetBounds(&b);
        b = normalised(b);
        return x >= b.left && x < b.right && y >= b.bottom && y < b.top;
    }
    const WPath* pPath = GetPath();
    const WFillHandle* pFill = GetFillHandle();
    const WOutlineHandle* pOutline = GetOutlineHandle();
    const bool bFilled = pFill && pFill->GetType() != FillTypeNone;
    if (pPath && bFilled && pPath->ContainsPoint(POINT{x, y}))
        return 1;
    const bool bNoOutline = !pOutline || pOutline->GetFlags() == OutlineKindNone;
    if (bNoOutline && !bFilled)
        return 0;
    const LONG c = bNoOutline ? 1 : pOutline->GetWidth() / 2;
    return HitTestOutline(x, y, WorldRect{x - (dx + c), y + (dy + c), x + (dx + c), y - (dy + c)});
}

void WGraphicText::Offset(LONG dx, LONG dy)
{
    if (m_pPathObject) {
        m_bFollowing = 1;
        m_pPathObject->Offset(dx, dy);
        m_bFollowing = 0;
    }
    WGraphicShape::Offset(dx, dy);
}

int WGraphicText::Transform(const WAffineMatrix& matrix)
{
    if (m_pPathObject) {
        m_bFollowing = 1;
        (void)m_pPathObject->Transform(matrix);
        m_bFollowing = 0;
    }
    return WGraphicShape::Transform(matrix);
}

WFillHandle* WGraphicText::GetFillHandle() const
{
    TextAttrSet set{};
    const WGeoText* pGeo = GetGeoText();
    if (pGeo && pGeo->GetTextAttributes(&set) && (set.marks & kTxtMarkFill) && set.fill)
        return set.fill;
    return WGraphicShape::GetFillHandle();
}

WOutlineHandle* WGraphicText::GetOutlineHandle() const
{
    TextAttrSet set{};
    const WGeoText* pGeo = GetGeoText();
    if (pGeo && pGeo->GetTextAttributes(&set) && (set.marks & kTxtMarkOutline) && set.outline)
        return set.outline;
    return WGraphicShape::GetOutlineHandle();
}

void WGraphicText::SetFillHandle(WFillHandle* pHandle)
{
    WGraphicShape::SetFillHandle(pHandle);
    TextAttrSet set{};
    set.marks = kTxtMarkFill;
    set.fill = pHandle;
    ApplyCharAttributes(set);
}

void WGraphicText::SetOutlineHandle(WOutlineHandle* pHandle)
{
    WGraphicShape::SetOutlineHandle(pHandle);
    TextAttrSet set{};
    set.marks = kTxtMarkOutline;
    set.outline = pHandle;
    ApplyCharAttributes(set);
}

void WGraphicText::SetGeometry(const WGeoShape* pGeometry)
{
    const WGeoText* pGeo = GetGeoText();
    const bool bWasEmpty = pGeo && pGeo->IsEmpty();
    WGraphicShape::SetGeometry(pGeometry);
    if (bWasEmpty)
        centreOnBounds();
}

WGraphicObject* WGraphicText::ConvertToCurve()
{
    WGraphicShape::ConvertToCurve();
    WGraphicObject* pCurve = WGraphicShape::Clone();
    Release();
    return pCurve;
}

int WGraphicText::CanBreakApart() const
{
    const WGeoText* pGeo = GetGeoText();
    if (!pGeo || pGeo->IsEmpty())
        return 0;
    return TxtGetSplitLevel(pGeo->GetStory()) != kTxtSplitNone || WGraphicShape::CanBreakApart();
}

CObList* WGraphicText::BreakApart()
{
    const WGeoText* pGeo = GetGeoText();
    std::vector<std::unique_ptr<WGeoText>> pieces;
    if (pGeo)
        pieces = pGeo->SplitApart();
    if (pieces.empty())
        return WGraphicShape::BreakApart();
    CObList* pList = new CObList(10);
    for (std::unique_ptr<WGeoText>& pPiece : pieces) {
        auto* pText = new WGraphicText(pPiece.release());
        pText->InitAttributes(nullptr, nullptr);
        pList->AddTail(pText);
    }
    return pList;
}

void WGraphicText::Draw(WUdxHead* pContext, const WAffineMatrix* pMatrix, const FillRecord* pFill,
                        const OutlineRecord* pOutline)
{
    WGeoText* pGeo = GetGeoText();
    if ((IsEditing() && !GetSavedGeometry()) || !pGeo || pGeo->IsEmpty())
        return;
    std::unique_ptr<WGeoText> pCopy;
    if (pMatrix || pFill || pOutline) {
        pCopy.reset(new WGeoText(*pGeo));
        if (pMatrix)
            pCopy->Transform(*pMatrix);
        if (pFill || pOutline) {
            std::unique_ptr<WFillHandle> pFillHandle(
                pFill ? WFillHandle::WFillHandleFromRecord(pFill, FALSE) : nullptr);
            std::unique_ptr<WOutlineHandle> pOutlineHandle(
                pOutline ? WOutlineHandle::WOutlineHandleFromRecord(pOutline, FALSE) : nullptr);
            TextAttrSet set{};
            set.marks = (pFill ? kTxtMarkFill : 0) | (pOutline ? kTxtMarkOutline : 0);
            set.fill = pFillHandle.get();
            set.outline = pOutlineHandle.get();
            (void)pCopy->SetTextAttributes(set);
        }
        pGeo = pCopy.get();
    }
    (void)TxtRenderFrame(pGeo->GetStory(), pContext, pGeo->FrameIndex(), nullptr, FALSE, FALSE, FALSE,
                         FALSE);
}

void WGraphicText::UpdatePath()
{
    if (isPending(this))
        return;
    WGraphicShape::UpdatePath();
}

void WGraphicText::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WGraphicShape::Serialize(ar);
        ar.WriteObject(m_pPathObject);
        return;
    }
    unobserve();
    m_pPathObject = nullptr;
    // No path is built from a story whose fit path and styles are not known yet.
    PendingTexts& pending = pendingTexts();
    if (pending.open)
        pending.texts.push_back(this);
    WGraphicShape::Serialize(ar);
    CObject* pObject = ar.ReadObject(RUNTIME_CLASS(WGraphicObject));
    m_pPathObject = static_cast<WGraphicObject*>(pObject);
    if (m_pPathObject) {
        m_pPathObject->AddObserver(this);
        (void)refitToPathObject(nullptr);
    }
    if (!pending.open)
        UpdatePath();
}

void BeginGraphicTextIO(CArchive& /*ar*/)
{
    PendingTexts& pending = pendingTexts();
    pending.texts.clear();
    pending.open = true;
}

void EndGraphicTextIO(CArchive& ar)
{
    PendingTexts& pending = pendingTexts();
    std::vector<WGraphicText*> texts;
    texts.swap(pending.texts);
    pending.open = false;
    if (ar.IsStoring())
        return;
    for (WGraphicText* pText : texts)
        pText->UpdatePath();
}

void CancelGraphicTextIO()
{
    PendingTexts& pending = pendingTexts();
    pending.texts.clear();
    pending.open = false;
}
