#include "animation/animobject.h"

#include "animation/wtime.h"
#include "document/frame.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

#include <cmath>

IMPLEMENT_SERIAL(WAnimObject, WAnimElement, VERSIONABLE_SCHEMA | 1)

int AnimJointKeys = 1;

namespace {

LONG scaled(LONG nLength, LONG nScale)
{
    return static_cast<LONG>(
        std::trunc(static_cast<double>(nLength) * nScale / WAnimObject::kFullScale));
}

// Scales the rectangle about its first corner, then moves it.
void scaleThenMove(WorldRect* pRect, AnimPair scale, AnimPair offset)
{
    pRect->right = pRect->left + scaled(pRect->right - pRect->left, scale.x);
    pRect->bottom = pRect->top + scaled(pRect->bottom - pRect->top, scale.y);
    WorldRectOffset(pRect, offset.x, offset.y);
}

const AnimPair* const kLeaveTrack = reinterpret_cast<const AnimPair*>(-1);

} // namespace

WAnimObject::WAnimObject(CFrame* pFrame) : WAnimElement(pFrame)
{
    SetFrame(pFrame);
}

WAnimObject::~WAnimObject() = default;

void WAnimObject::SetFrame(CFrame* pFrame)
{
    if (pFrame == m_pFrame)
        return;
    m_pFrame = pFrame;
    WTime* pStart = pFrame ? pFrame->GetStartTime() : nullptr;
    WTime* pEnd = pFrame ? pFrame->GetEndTime() : nullptr;
    SetTimes(pStart, pEnd);
    m_orientation.SetTimes(pStart, pEnd);
}

WTime WAnimObject::RelativeTime(const WTime& time) const
{
    return GetStart() ? WTimeSubtract(time, *GetStart()) : time;
}

AnimPair WAnimObject::GetOffsetAt(const WTime* pTime)
{
    if (!IsAliveAt(pTime))
        return m_offset;
    WTime rel = RelativeTime(*pTime);
    AnimPair track = m_orientation.GetOffsetAtTime(&rel);
    return {m_offset.x + track.x, m_offset.y + track.y};
}

AnimPair WAnimObject::GetScaleAt(const WTime* pTime)
{
    if (!pTime)
        return m_orientation.GetScaleAtTime(nullptr);
    WTime rel = RelativeTime(*pTime);
    return m_orientation.GetScaleAtTime(&rel);
}

void WAnimObject::SetOffsetKey(AnimPair value, const WTime& time)
{
    m_orientation.SetOffsetKey(RelativeTime(time), value);
    OnKeysChanged();
}

void WAnimObject::SetScaleKey(AnimPair value, const WTime& time)
{
    m_orientation.SetScaleKey(RelativeTime(time), value);
    OnKeysChanged();
}

void WAnimObject::ClearKeys()
{
    m_orientation.ClearKeys();
}

void WAnimObject::ComposeTransformAt(AnimTransform* pTransform, const WTime* pTime)
{
    AnimPair o, s;
    if (pTime) {
        WTime rel = RelativeTime(*pTime);
        o = m_orientation.GetOffsetAtTime(&rel);
        s = m_orientation.GetScaleAtTime(&rel);
    } else {
        o = m_orientation.GetOffsetAtTime(nullptr);
        s = m_orientation.GetScaleAtTime(nullptr);
    }
    pTransform->dx += m_offset.x + o.x;
    pTransform->dy += m_offset.y + o.y;
    // Three fixed-point factors: the product divided by 10^14, in extended precision.
    auto compose = [](LONG base, LONG outer, LONG track) {
        long double v = static_cast<long double>(base) * outer * track * 1e-14L;
        return static_cast<LONG>(std::trunc(v));
    };
    pTransform->sx = compose(m_scale.x, pTransform->sx, s.x);
    pTransform->sy = compose(m_scale.y, pTransform->sy, s.y);
}

void WAnimObject::TransformRectAt(AnimTransform* pTransform, const WTime* pTime)
{
    *pTransform = {0, 0, kFullScale, kFullScale};
    ComposeTransformAt(pTransform, pTime);
}

void WAnimObject::GetRectAt(const WTime* pTime, WorldRect* pRect, int bBaseOnly)
{
    AnimPair last = {pRect->left, pRect->top};
    AnimPair lastScale = {pRect->right, pRect->bottom};
    *pRect = {0, 0, 0, 0};
    if (m_pFrame)
        m_pFrame->GetRect(pRect, pTime);
    if (!bBaseOnly) {
        if (pTime) {
            WTime rel = RelativeTime(*pTime);
            m_orientation.ApplyAt(&rel, pRect);
        } else {
            m_orientation.ApplyAt(nullptr, pRect);
        }
    }
    scaleThenMove(pRect, lastScale, last);
}

void WAnimObject::GetBoundsAt(WorldRect* pOut, const WTime* pTime)
{
    *pOut = {m_offset.x, m_offset.y, m_scale.x, m_scale.y};
    GetRectAt(pTime, pOut, 0);
}

BOOL WAnimObject::HitTestAt(const WTime* pTime, POINT pt)
{
    if (!IsAliveAt(pTime))
        return FALSE;
    WorldRect r;
    GetBoundsAt(&r, pTime);
    return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

LONG WAnimObject::SetKeysAt(const WTime* pTime, const AnimPair* pOffset, const AnimPair* pScale)
{
    if (pTime) {
        WTime rel = RelativeTime(*pTime);
        if (pOffset == nullptr)
            m_orientation.DeleteKey(m_orientation.FindKey(rel, WOrientation::TrackOffset),
                                    WOrientation::TrackOffset);
        else if (pOffset != kLeaveTrack)
            SetOffsetKey(*pOffset, *pTime);
        if (pScale == nullptr)
            m_orientation.DeleteKey(m_orientation.FindKey(rel, WOrientation::TrackScale),
                                    WOrientation::TrackScale);
        else if (pScale != kLeaveTrack)
            SetScaleKey(*pScale, *pTime);
    }
    return OnKeysChanged();
}

LONG WAnimObject::SetPathShapeId(LONG nId)
{
    m_nPathShapeId = nId;
    return nId;
}

int WAnimObject::OnFrameEvent(int /*nEvent*/, LPARAM /*lParam*/)
{
    return 1;
}

BOOL WAnimObject::CopyFrom(const CObject* pOther)
{
    if (!pOther)
        return FALSE;
    if (!pOther->IsKindOf(RUNTIME_CLASS(WAnimObject)))
        return TRUE;
    const auto& other = *static_cast<const WAnimObject*>(pOther);
    WAnimElement::CopyFrom(pOther);
    m_offset = other.m_offset;
    m_scale = other.m_scale;
    m_orientation.Assign(other.m_orientation);
    m_orientation.SetTimes(other.m_orientation.GetStart(), other.m_orientation.GetEnd());
    m_pFrame = other.m_pFrame;
    m_nPathShapeId = other.m_nPathShapeId;
    return TRUE;
}

WAnimObject* WAnimObject::Clone() const
{
    auto* pCopy = static_cast<WAnimObject*>(GetRuntimeClass()->CreateObject());
    if (pCopy)
        pCopy->CopyFrom(this);
    return pCopy;
}

BOOL WAnimObject::IsEqual(const WAnimObject& other) const
{
    return m_offset == other.m_offset && m_scale == other.m_scale && m_pFrame == other.m_pFrame &&
           m_nPathShapeId == other.m_nPathShapeId && m_orientation.IsEqual(other.m_orientation);
}

void WAnimObject::SetOrientation(const WOrientation& orientation)
{
    ClearKeys();
    m_orientation.Assign(orientation);
    OnKeysChanged();
}

void WAnimObject::GetOrientation(WOrientation* pOut) const
{
    pOut->Assign(m_orientation);
}

int WAnimObject::InsertKeyAt(const WTime& time)
{
    RecordAttribute(AnimAttrOrientation);
    bool bObserved = GetObserverCount() > 0;
    if (bObserved)
        NotifyObservers(PhaseBefore, ChangeFrameAttribute, this);
    WTime rel = RelativeTime(time);
    m_orientation.SetOffsetKey(rel, m_orientation.GetOffsetAtTime(&rel));
    if (AnimJointKeys)
        m_orientation.SetScaleKey(rel, m_orientation.GetScaleAtTime(&rel));
    if (bObserved)
        NotifyObservers(PhaseAfter, ChangeFrameAttribute, this);
    return 1;
}

WAttrValue WAnimObject::GetAttribute(int nId)
{
    if (nId != AnimAttrOrientation)
        return WAnimElement::GetAttribute(nId);
    auto* pCopy = new WOrientation(m_orientation);
    return reinterpret_cast<WAttrValue>(pCopy);
}

void WAnimObject::SetAttribute(int nId, WAttrValue* pValue)
{
    if (nId != AnimAttrOrientation) {
        WAnimElement::SetAttribute(nId, pValue);
        return;
    }
    // Exchange the live tracks with the held copy; the times stay this object's.
    auto* pHeld = reinterpret_cast<WOrientation*>(*pValue);
    WOrientation former(m_orientation);
    m_orientation.Assign(*pHeld);
    pHeld->Assign(former);
    OnKeysChanged();
}

void WAnimObject::FreeAttribute(int nId, WAttrValue value)
{
    if (nId != AnimAttrOrientation) {
        WAnimElement::FreeAttribute(nId, value);
        return;
    }
    delete reinterpret_cast<WOrientation*>(value);
}

void WAnimObject::Serialize(CArchive& ar)
{
    WAnimElement::Serialize(ar);
    m_orientation.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_offset.x << m_offset.y << m_scale.x << m_scale.y;
        ar << static_cast<const CObject*>(m_pFrame);
        ar << m_nPathShapeId;
        return;
    }
    ar >> m_offset.x >> m_offset.y >> m_scale.x >> m_scale.y;
    m_pFrame = nullptr;
    CObject* pObject = ar.ReadObject(RUNTIME_CLASS(CFrame));
    // The frame is stored before its animation: a frame read here for the first time would
    // belong to nobody.
    auto* pFrame = static_cast<CFrame*>(pObject);
    if (pFrame && !pFrame->IsBeingSerialized())
        AfxThrowArchiveException(CArchiveException::badIndex);
    // The element's times are those of its frame.
    SetFrame(pFrame);
    ar >> m_nPathShapeId;
}
