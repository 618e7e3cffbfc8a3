// Frame timing: fitting and scaling frame times, transitions made from settings, drawing a
// picture through a transition, and the snapshots and playback events of groups.
#include "document/frametiming.h"

#include "document/anim/animobject.h"
#include "document/anim/animtextactor.h"
#include "document/anim/masktransition.h"
#include "document/document_internal.h"
#include "document/frame.h"
#include "document/frameselection.h"
#include "document/groupframe.h"
#include "foundation/wtime.h"
#include "objects/bitmapobject.h"
#include "objects/contentrender.h"
#include "objects/drawenv.h"
#include "objects/metafileobject.h"
#include "platform/window/window.h"

namespace {

// A frame time, or 0:00:00 for a frame loaded without one.
WTime timeOrZero(const WTime* pTime)
{
    return pTime ? *pTime : WTime();
}

// Frames times a ratio, truncated.
LONG scaledFrames(LONG nFrames, double dRatio)
{
    return static_cast<LONG>(nFrames * dRatio);
}

// A time of a number of frames.
WTime framesTime(LONG nFrames)
{
    WTime time;
    time.SetFrames(nFrames);
    return time;
}

// The frame's animation when it is a text actor, else null.
WAnimTextActor* textActorOf(const CFrame* pFrame)
{
    WAnimObject* pAnimation = pFrame->GetAnimObject();
    if (pAnimation && pAnimation->IsKindOf(RUNTIME_CLASS(WAnimTextActor)))
        return static_cast<WAnimTextActor*>(pAnimation);
    return nullptr;
}

// Restores the environment's fields that drawing through a transition or building a snapshot
// changes.
class SavedEnvironment {
public:
    explicit SavedEnvironment(CDrawEnv* pEnv)
        : m_pEnv(pEnv), m_nFlags(pEnv->m_nFlags), m_pRecord(pEnv->m_pRecord),
          m_pRect(pEnv->m_pRect), m_pMask(pEnv->m_pMask), m_pPassThrough(pEnv->m_pPassThrough)
    {
    }
    ~SavedEnvironment()
    {
        m_pEnv->m_nFlags = m_nFlags;
        m_pEnv->m_pRecord = m_pRecord;
        m_pEnv->m_pRect = m_pRect;
        m_pEnv->m_pMask = m_pMask;
        m_pEnv->m_pPassThrough = m_pPassThrough;
    }
    SavedEnvironment(const SavedEnvironment&) = delete;
    SavedEnvironment& operator=(const SavedEnvironment&) = delete;

private:
    CDrawEnv* m_pEnv;
    DWORD m_nFlags;
    WOffsetScaleRecord* m_pRecord;
    const WorldRect* m_pRect;
    WBitmapObject* m_pMask;
    void* m_pPassThrough;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Times

int CFrame::FitTimesInto(CFrame* pOther)
{
    if (!pOther)
        return 0;
    WTime start = timeOrZero(m_pStartTime), end = timeOrZero(m_pEndTime);
    WTime otherStart = timeOrZero(pOther->GetStartTime());
    WTime otherEnd = timeOrZero(pOther->GetEndTime());
    WTime oldDuration = WTimeSubtract(end, start);
    if (start.IsGreaterOrEqual(otherStart) && end.IsLessOrEqual(otherEnd))
        return 1;
    SetStartTime(&otherStart);
    SetEndTime(&otherEnd);
    WTime half;
    half.SetSeconds(oldDuration.GetTotalSeconds() / 2);
    if (WAnimTextActor* pText = textActorOf(this)) {
        WTime sum = WTimeAdd(pText->GetEntryDuration(), pText->GetExitDuration());
        // Pieces that still fit leave the transitions alone.
        if (sum.IsLessOrEqual(oldDuration))
            return 1;
        pText->SetEntryDuration(half);
        pText->SetExitDuration(half);
    }
    if (m_pEntryTransition && m_pExitTransition) {
        WTime sum = WTimeAdd(m_pEntryTransition->GetDuration(), m_pExitTransition->GetDuration());
        if (sum.IsGreater(oldDuration)) {
            m_pEntryTransition->SetDuration(half);
            m_pExitTransition->SetDuration(half);
        }
        return 1;
    }
    WTransition* pOnly = m_pEntryTransition ? m_pEntryTransition : m_pExitTransition;
    if (pOnly && pOnly->GetDuration().IsGreater(oldDuration))
        pOnly->SetDuration(oldDuration);
    return 1;
}

int CGroupFrame::ScaleTimes(const WTime* pNewStart, const WTime* pNewEnd)
{
    if (!pNewStart || !pNewEnd)
        return 0;
    LONG nOldLength = timeOrZero(GetEndTime()).GetTotalFrames() -
                      timeOrZero(GetStartTime()).GetTotalFrames();
    LONG nNewLength = pNewEnd->GetTotalFrames() - pNewStart->GetTotalFrames();
    SetStartTime(pNewStart);
    SetEndTime(pNewEnd);
    // A span of no frames gives no finite ratio: the children keep their times then.
    if (nOldLength == 0 && nNewLength != 0)
        return 1;
    double dRatio = nNewLength != 0 ? static_cast<double>(nNewLength) / nOldLength : 0.0;
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pChild = GetChildAt(i);
        if (!pChild)
            continue;
        WTime start =
            framesTime(scaledFrames(timeOrZero(pChild->GetStartTime()).GetTotalFrames(), dRatio));
        WTime end =
            framesTime(scaledFrames(timeOrZero(pChild->GetEndTime()).GetTotalFrames(), dRatio));
        pChild->SetStartTime(&start);
        pChild->SetEndTime(&end);
        for (WTransition* pTransition :
             {pChild->GetEntryTransition(), pChild->GetExitTransition()}) {
            if (pTransition)
                pTransition->SetDuration(framesTime(
                    scaledFrames(pTransition->GetDuration().GetTotalFrames(), dRatio)));
        }
        if (WAnimTextActor* pText = textActorOf(pChild)) {
            pText->SetEntryDuration(
                framesTime(scaledFrames(pText->GetEntryDuration().GetTotalFrames(), dRatio)));
            pText->SetExitDuration(
                framesTime(scaledFrames(pText->GetExitDuration().GetTotalFrames(), dRatio)));
        }
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Transitions

WTransition* CFrame::CreateTransition(LONG nEffectId, int bEntry)
{
    // The effect is looked up by the table's first (entry) id column for either sense.
    int nKind = WTransition::KindFromId(nEffectId, 1);
    int nEffect = WTransition::EffectFromId(nEffectId, 1);
    if (nKind != 1 || nEffect == 0)
        return nullptr;
    WTransition* pTransition = new WMaskTransition(nEffect, WTime(0, 0, 2), bEntry,
                                                   bEntry ? m_nEntrySteps : m_nExitSteps, 0);
    pTransition->SetTransactionList(GetTransactionList());
    return pTransition;
}

int CFrame::SetTransitionsFromSettings(const TransitionSettings* pSettings, int bNoUndo)
{
    if (!pSettings)
        return 0;
    if (!bNoUndo) {
        RecordAttribute(AttrEntryTransition);
        RecordAttribute(AttrExitTransition);
    }
    // The undo record holds references of its own, so the frame drops its own either way.
    for (WTransition** ppTransition : {&m_pEntryTransition, &m_pExitTransition}) {
        if (*ppTransition)
            (*ppTransition)->Release();
        *ppTransition = nullptr;
    }
    struct Side {
        LONG nId;
        LONG nSteps;
        const WTime* pDuration;
        LONG nOption;
        WTransition** ppMember;
    };
    const Side sides[2] = {
        {pSettings->nEntryId, pSettings->nEntrySteps, pSettings->pEntryDuration,
         pSettings->nEntryOption, &m_pEntryTransition},
        {pSettings->nExitId, pSettings->nExitSteps, pSettings->pExitDuration,
         pSettings->nExitOption, &m_pExitTransition},
    };
    for (int i = 0; i < 2; ++i) {
        const Side& side = sides[i];
        WTransition* pTransition = CreateTransition(side.nId, i == 0);
        if (!pTransition)
            continue;
        pTransition->SetEffectById(side.nId, 1);
        pTransition->SetSteps(side.nSteps < 1 ? 1 : side.nSteps);
        if (side.pDuration)
            pTransition->SetDuration(*side.pDuration);
        pTransition->SetOption(side.nOption);
        *side.ppMember = pTransition;
    }
    if (!bNoUndo)
        NotifyAttribute(PhaseAfter);
    return 1;
}

int CFrame::MakeTextActor(const TextAnimationSettings* pSettings, int bNoUndo)
{
    if (!pSettings || !IsKind(KindDrawObjectFrame) || !IsKind(KindTextObject))
        return 0;
    WAnimObject* pPresent = m_pAnimation;
    if (pPresent && IsObservedBy(pPresent, 0))
        RemoveObserver(pPresent);
    WAnimTextActor* pActor = new WAnimTextActor(pPresent, this);
    pActor->SetTransactionList(GetTransactionList());
    // Attaching makes the actor an observer of the frame.
    SetAnimObject(pActor, bNoUndo);
    const LONG* v = pSettings->values;
    for (int n : {1, 2, 3, 4, 5, 6, 8, 7, 12, 9, 10, 11})
        pActor->SetSetting(n, v[n - 1]);
    pActor->Rebuild();
    pActor->SetBuildMode(v[WAnimTextActor::SettingBuildMode - 1]);
    pActor->Release();
    return 1;
}

int CFrame::DrawThroughTransition(CDrawObject* pPicture, WTransition* pTransition, CDrawEnv* pEnv,
                                  const WTime* pTime, const WorldRect* pRect, void* pOut)
{
    if (!pPicture || !pTransition || !pTime || !pEnv)
        return 0;
    const WTime& duration = pTransition->GetDuration();
    int bEntry = pTransition->IsEntry();
    WTime start = timeOrZero(m_pStartTime), end = timeOrZero(m_pEndTime);
    WTime passed = bEntry ? WTimeSubtract(*pTime, start) : WTimeSubtract(end, *pTime);
    if (passed.IsGreater(duration))
        return 0;
    bool bAtEnd = !pTime->IsLess(end) && !pTime->IsGreater(end);
    if (bEntry ? pTime->GetTotalFrames() == 0 : bAtEnd)
        return 1;
    WTime progress = bEntry ? passed : WTimeSubtract(duration, passed);

    SavedEnvironment saved(pEnv);
    pEnv->m_pRect = pRect;
    pEnv->m_pPassThrough = pOut;
    // A snapshot's bounds are its size in device pixels already; only a rectangle of the
    // frame is mapped.
    WorldRect area;
    RECT device;
    if (m_pSnapshot) {
        m_pSnapshot->GetBounds(&area);
        device = RECT{area.left, area.top, area.right, area.bottom};
    } else {
        GetRectAtTime(&area, pTime);
        device = pEnv->ToDevice(area);
    }

    // Every drawing composes the frame afresh, so its mask must hold all the steps up to the
    // progress, not only the change since the step drawn before.
    pTransition->ReleaseCache();
    int bDrawn = 0;
    if (pPicture->IsKindOf(RUNTIME_CLASS(WBitmapObject))) {
        if (WBitmapObject* pMask = pTransition->RenderMaskAt(&progress, &device)) {
            pEnv->m_pMask = pMask;
            pPicture->Draw(pEnv);
            pMask->Release();
            bDrawn = 1;
        }
        return bDrawn;
    }
    RECT origin = {0, 0, device.right - device.left, device.bottom - device.top};
    if (WBitmapObject* pMask = pTransition->RenderMaskAt(&progress, &origin)) {
        if (!m_pSnapshot || pPicture->GetModified())
            BuildSnapshot(pEnv, 1);
        if (m_pSnapshot) {
            pEnv->m_pMask = pMask;
            m_pSnapshot->Draw(pEnv);
            bDrawn = 1;
        }
        pMask->Release();
    }
    return bDrawn;
}

// ---------------------------------------------------------------------------------------------
// Snapshots and playback events

void document_internal::PrepareForPlayback(CFrame* pFrame, CDrawEnv* pEnv)
{
    if (!pFrame->IsVisible())
        return;
    pFrame->BuildSnapshot(pEnv, 0);
    if (pEnv && (pEnv->m_nFlags & CDrawEnv::PrintQuality)) {
        for (WTransition* pTransition : {pFrame->GetEntryTransition(), pFrame->GetExitTransition()}) {
            if (pTransition)
                pTransition->OnEffectChanged();
        }
    }
}

int document_internal::UpdatePictureForTime(CFrame* pFrame, CDrawEnv* pEnv, int nWithoutWindow)
{
    HWND hWnd = pEnv ? pEnv->GetWindow() : nullptr;
    if (!hWnd || !pEnv->m_pRenderContext)
        return nWithoutWindow;
    const WTime* pFirst = pEnv->m_pFirstTime;
    const WTime* pTime = pEnv->m_pTime;
    if (!pFirst || !pTime)
        return 1;
    if (WAnimObject* pAnimation = pFrame->GetAnimObject()) {
        CFrameSelection* pSelection = pEnv->GetSelection();
        WorldRect rect;
        pFrame->GetRect(&rect, nullptr);
        pAnimation->InvalidateIfChanged(pEnv, pSelection && pSelection->HasMember(pFrame),
                                        POINT{rect.left, rect.top});
    }
    const int bIn1 = pFrame->IsTimeWithin(pFirst), bIn2 = pFrame->IsTimeWithin(pTime);
    if (!bIn1 && !bIn2)
        return 1;
    const WTime start = timeOrZero(pFrame->GetStartTime()), end = timeOrZero(pFrame->GetEndTime());
    // An entry shows nothing at time zero and an exit nothing at the frame's end (see
    // DrawThroughTransition): leaving or reaching those times changes the picture as well.
    auto isZero = [](const WTime* p) { return p->GetTotalFrames() == 0; };
    auto isEnd = [&end](const WTime* p) { return p->GetTotalFrames() == end.GetTotalFrames(); };
    bool bStepped = false;
    if (WTransition* pEntry = pFrame->GetEntryTransition()) {
        const WTime a = WTimeSubtract(*pFirst, start), b = WTimeSubtract(*pTime, start);
        bStepped = pEntry->StepChanged(&a, &b) || isZero(pFirst) != isZero(pTime);
    }
    if (WTransition* pExit = pFrame->GetExitTransition(); pExit && !bStepped) {
        const WTime a = WTimeSubtract(end, *pFirst), b = WTimeSubtract(end, *pTime);
        bStepped = pExit->StepChanged(&a, &b) || isEnd(pFirst) != isEnd(pTime);
    }
    if (!bStepped && bIn1 == bIn2)
        return 1;
    WorldRect base;
    pFrame->GetBaseRect(&base, pFirst);
    // The pictures cover both corners' pixels.
    RECT device = pEnv->ToDevice(base);
    ++device.right;
    ++device.bottom;
    ::InvalidateRect(hWnd, &device, FALSE);
    return 1;
}

void document_internal::DrawMotionPathWhenEditing(CFrame* pFrame, CDrawEnv* pEnv, int bSelected)
{
    WAnimObject* pAnimation = pFrame->GetAnimObject();
    if (!bSelected || !pAnimation || !pEnv->m_pTime || !pEnv->IsAnimViewStopped())
        return;
    const WorldRect* pSavedRect = pEnv->m_pRect;
    WorldRect stored;
    pFrame->GetRect(&stored, nullptr);
    pEnv->m_pRect = &stored;
    pAnimation->DrawPathAndKeys(pEnv);
    pEnv->m_pRect = pSavedRect;
}

int CFrame::BuildSnapshot(CDrawEnv* /*pEnv*/, int /*nReason*/)
{
    return 1;
}

int CGroupFrame::BuildSnapshot(CDrawEnv* pEnv, int /*nReason*/)
{
    if (!pEnv || !(pEnv->m_nFlags & CDrawEnv::BuildSnapshots))
        return 1;
    if (IsKind(KindPageFrame))
        return 0;
    int bWantMetafile = (pEnv->m_nFlags & CDrawEnv::MetafileSnapshots) != 0;
    int nMode = (pEnv->m_nFlags & CDrawEnv::PrintQuality) != 0;
    if (CDrawObject* pSnapshot = GetSnapshot()) {
        int bIsBitmap = pSnapshot->IsKindOf(RUNTIME_CLASS(WBitmapObject));
        if (bIsBitmap == bWantMetafile)
            SetSnapshot(nullptr);
        else if (GetSnapshotMode() == nMode)
            return 1;
        else
            SetSnapshot(nullptr);
    }
    SetSnapshotMode(nMode);
    SavedEnvironment saved(pEnv);
    RecalcBounds(nullptr);
    RecalcBaseRect(nullptr);
    WorldRect rect, base;
    GetRect(&rect, nullptr);
    GetBaseRect(&base, nullptr);
    RECT device = pEnv->ToDevice(base);
    // The children draw at rest, without the group's placement or a transition's mask, and
    // build no snapshots of their own.
    pEnv->m_pRect = &rect;
    pEnv->m_pRecord = nullptr;
    pEnv->m_pMask = nullptr;
    pEnv->m_nFlags &= ~CDrawEnv::BuildSnapshots;
    auto drawChildren = [this](CDrawEnv* pInto) {
        for (int i = 0; i < GetChildCount(); ++i) {
            if (CFrame* pChild = GetChildAt(i))
                pChild->Draw(pInto);
        }
    };
    if (bWantMetafile) {
        // Recorded where the children draw, at the environment's mapping.
        pEnv->m_nFlags |= CDrawEnv::RenderingPicture;
        CMetafileObject* pPicture = RenderPictureToMetafile(pEnv, &rect, drawChildren);
        if (!pPicture)
            return 0;
        SetSnapshot(pPicture);
        return 1;
    }
    // On black, so that the picture can be or-ed through its mask.
    WBitmapObject* pBitmap = RenderPictureToBitmap(pEnv, &device, BLACKNESS,
                                                   CDrawEnv::RenderingPicture, drawChildren);
    if (!pBitmap)
        return 0;
    WBitmapObject* pMask = RenderPictureToMask(pEnv, &device, CDrawEnv::RenderingPicture, drawChildren);
    if (!pMask) {
        pBitmap->Release();
        return 0;
    }
    pBitmap->AttachMask(pMask);
    SetSnapshot(pBitmap);
    return 1;
}

int CGroupFrame::OnAnimEvent(int nEvent, CDrawEnv* pEnv)
{
    DWORD nBuildBit = pEnv ? pEnv->m_nFlags & CDrawEnv::BuildSnapshots : 0;
    // The frame's handling tells the animation of the start and switches notifications off.
    CFrame::OnAnimEvent(nEvent, pEnv);
    if (nEvent == AnimEventStart || nEvent == AnimEventPrepare)
        document_internal::PrepareForPlayback(this, pEnv);
    else if (nEvent == AnimEventEnd)
        SetSnapshot(nullptr);
    // A group drawn from its snapshot needs no snapshots of its children.
    if (pEnv && GetSnapshot())
        pEnv->m_nFlags &= ~CDrawEnv::BuildSnapshots;
    int nResult = 1;
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pChild = GetChildAt(i);
        if (pChild && !(nResult = pChild->OnAnimEvent(nEvent, pEnv)))
            break;
    }
    if (pEnv)
        pEnv->m_nFlags = (pEnv->m_nFlags & ~CDrawEnv::BuildSnapshots) | nBuildBit;
    return nResult;
}
