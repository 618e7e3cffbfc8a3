#include "document/actorgroupframe.h"

#include "document/anim/animactor.h"
#include "document/anim/celsequence.h"
#include "document/document_internal.h"
#include "document/frameselection.h"
#include "foundation/wtime.h"
#include "objects/drawenv.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(WActorGroupFrame, CGroupFrame, VERSIONABLE_SCHEMA | 1)

WActorGroupFrame::WActorGroupFrame(const WActorGroupFrame& other) : CGroupFrame(other)
{
    if (other.m_pCelSequence) {
        delete m_pCelSequence;
        m_pCelSequence = new WCelSequence(*other.m_pCelSequence);
    }
}

WActorGroupFrame::~WActorGroupFrame()
{
    delete m_pCelSequence;
}

CFrame* WActorGroupFrame::GetCurrentCel(const WTime* pTime)
{
    int nCount = GetChildCount();
    if (nCount == 0)
        return nullptr;
    if (!pTime)
        return GetFirstChild();
    WTime start = GetStartTime() ? *GetStartTime() : WTime();
    LONG nFrame = WTimeSubtract(*pTime, start).GetTotalFrames();
    if (m_pCelSequence)
        return GetChildAt(m_pCelSequence->GetCelAt(nFrame));
    CFrame* pCel = GetChildAt(nFrame % nCount);
    return pCel ? pCel : GetLastChild();
}

int WActorGroupFrame::Draw(CDrawEnv* pEnv)
{
    CFrame* pCel = GetCurrentCel(pEnv ? pEnv->m_pTime : nullptr);
    if (pCel && GetAnimObject()) {
        AnimationLoan loan(this, pCel);
        pCel->Draw(pEnv);
    }
    if (pEnv) {
        CFrameSelection* pSelection = pEnv->m_pViewSelection;
        document_internal::DrawMotionPathWhenEditing(this, pEnv, pSelection && pSelection->HasMember(this));
    }
    return 1;
}

void WActorGroupFrame::GetRectAtTime(WorldRect* pOut, const WTime* pTime)
{
    CFrame* pCel = GetCurrentCel(pTime);
    if (!pCel) {
        *pOut = {0, 0, 0, 0};
        return;
    }
    AnimationLoan loan(this, pCel);
    pCel->GetRectAtTime(pOut, pTime);
}

void WActorGroupFrame::GetRect(WorldRect* pOut, const WTime* pTime)
{
    if (CFrame* pCel = GetCurrentCel(pTime))
        pCel->GetRect(pOut, pTime);
    else
        *pOut = {0, 0, 0, 0};
}

int WActorGroupFrame::Transform(const WAffineMatrix* pMatrix, const WTime* pTime)
{
    // At a time the matrix becomes part of the motion, as for any animated frame.
    if (pTime)
        return CFrame::Transform(pMatrix, pTime);
    return CGroupFrame::Transform(pMatrix, nullptr);
}

int WActorGroupFrame::UpdateForTime(CDrawEnv* pEnv)
{
    WAnimObject* pAnimation = GetAnimObject();
    if (!pAnimation || !pEnv)
        return 1;
    pAnimation->InvalidateIfChanged(pEnv, 1, POINT{0, 0});
    // Another cel shows even where the motion stands still.
    const WTime* pBefore = pEnv->m_pFirstTime;
    const WTime* pNow = pEnv->m_pTime;
    if (pBefore && pNow && GetCurrentCel(pBefore) != GetCurrentCel(pNow)) {
        pAnimation->InvalidateAt(pEnv, 1, POINT{0, 0}, pBefore);
        pAnimation->InvalidateAt(pEnv, 1, POINT{0, 0}, pNow);
    }
    return 1;
}

CFrame* WActorGroupFrame::FindChildAt(POINT pt, SIZE /*size*/, const WTime* pTime)
{
    WAnimObject* pAnimation = GetAnimObject();
    if (!pAnimation || !pAnimation->IsKindOf(RUNTIME_CLASS(WAnimActor)))
        return nullptr;
    CFrame* pCel = GetCurrentCel(pTime);
    WorldRect spot = {pt.x, pt.y, pt.x + 1, pt.y + 1};
    if (pCel && HitTest(&spot, pTime) && IsTimeWithin(pTime) && IsVisible())
        return pCel;
    return nullptr;
}

int WActorGroupFrame::OnAnimEvent(int nEvent, CDrawEnv* pEnv)
{
    int nResult = CFrame::OnAnimEvent(nEvent, pEnv);
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pCel = GetChildAt(i);
        if (!pCel)
            continue;
        AnimationLoan loan(this, pCel);
        if (!(nResult = pCel->OnAnimEvent(nEvent, pEnv)))
            break;
    }
    return nResult;
}

int WActorGroupFrame::SetStartTime(const WTime* pTime)
{
    if (!CFrame::SetStartTime(pTime))
        return 0;
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CFrame* pCel = GetChildAt(i))
            pCel->SetStartTime(pTime);
    }
    return 1;
}

int WActorGroupFrame::SetEndTime(const WTime* pTime)
{
    if (!CFrame::SetEndTime(pTime))
        return 0;
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CFrame* pCel = GetChildAt(i))
            pCel->SetEndTime(pTime);
    }
    return 1;
}

void WActorGroupFrame::Serialize(CArchive& ar)
{
    {
        SerializingScope serializing(this);
        if (ar.IsStoring()) {
            ar << static_cast<const CObject*>(m_pCelSequence);
        } else {
            delete m_pCelSequence;
            m_pCelSequence = nullptr;
            // The sequence belongs to this actor alone.
            m_pCelSequence = static_cast<WCelSequence*>(
                ar.ReadNewObject(RUNTIME_CLASS(WCelSequence)));
            if (m_pCelSequence)
                m_pCelSequence->MarkDirty();
        }
    }
    CGroupFrame::Serialize(ar);
}
