#include "document/anim/animobject.h"

#include "document/frame.h"
#include "foundation/affine.h"
#include "foundation/wtime.h"
#include "graphics/affinematrix.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

#include <cmath>

IMPLEMENT_SERIAL(WAnimObject, WAnimElement, VERSIONABLE_SCHEMA | 1)

int AnimJointKeys = 1;

AnimPair* const WAnimObject::kUnchangedTrack = reinterpret_cast<AnimPair*>(-1);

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

void WAnimObject::ApplyTracksAndRecord(WorldRect rect, const WTime* pTime, WorldRect* pRect,
                                       int bTracks)
{
    AnimPair last = {pRect->left, pRect->top};
    AnimPair lastScale = {pRect->right, pRect->bottom};
    if (bTracks) {
        if (pTime) {
            WTime rel = RelativeTime(*pTime);
            m_orientation.ApplyAt(&rel, &rect);
        } else {
            m_orientation.ApplyAt(nullptr, &rect);
        }
    }
    scaleThenMove(&rect, lastScale, last);
    *pRect = rect;
}

void WAnimObject::GetRectAt(const WTime* pTime, WorldRect* pRect, int bBaseOnly)
{
    WorldRect rect = {0, 0, 0, 0};
    if (m_pFrame)
        m_pFrame->GetRect(&rect, pTime);
    ApplyTracksAndRecord(rect, pTime, pRect, !bBaseOnly);
}

void WAnimObject::GetBaseRectAt(WorldRect* pRect, const WTime* pTime)
{
    // Asked without a time, the frame answers its stored base rectangle.
    WorldRect rect = {0, 0, 0, 0};
    if (m_pFrame)
        m_pFrame->GetBaseRect(&rect, nullptr);
    ApplyTracksAndRecord(rect, pTime, pRect, 1);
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
        else if (pOffset != kUnchangedTrack)
            SetOffsetKey(*pOffset, *pTime);
        if (pScale == nullptr)
            m_orientation.DeleteKey(m_orientation.FindKey(rel, WOrientation::TrackScale),
                                    WOrientation::TrackScale);
        else if (pScale != kUnchangedTrack)
            SetScaleKey(*pScale, *pTime);
    }
    return OnKeysChanged();
}

void WAnimObject::SetFromBounds(const WAffineMatrix& matrix, const WTime* pTime,
                                AnimPair** ppOldOffset, AnimPair** ppOldScale)
{
    // R: the frame's rectangle with the base values at most; B: the bounds, moved by the matrix
    // into p and q. The new values map R onto them.
    WorldRect r = pTime ? WorldRect{m_offset.x, m_offset.y, m_scale.x, m_scale.y}
                        : WorldRect{0, 0, kFullScale, kFullScale};
    GetRectAt(pTime, &r, pTime ? 1 : 0);
    WorldRect b;
    GetBoundsAt(&b, pTime);
    POINT corners[2] = {{b.left, b.top}, {b.right, b.bottom}};
    matrix.TransformPoints(corners, 2);
    const POINT& p = corners[0];
    const POINT& q = corners[1];
    auto ratio = [](LONG nTo, LONG nFrom, LONG nFormer) {
        if (nFrom == 0)
            return nFormer;
        return static_cast<LONG>(std::trunc(static_cast<double>(nTo) / nFrom * kFullScale));
    };
    AnimPair newOffset = {p.x - r.left, p.y - r.top};
    if (!pTime) {
        m_offset = newOffset;
        m_scale = {ratio(q.x - p.x, r.right - r.left, m_scale.x),
                   ratio(p.y - q.y, r.top - r.bottom, m_scale.y)};
        return;
    }
    WTime rel = RelativeTime(*pTime);
    AnimPair keyOffset, keyScale;
    m_orientation.GetKeysAt(rel, nullptr, &keyOffset, &keyScale);
    AnimPair newScale = {ratio(q.x - p.x, r.right - r.left, keyScale.x),
                         ratio(p.y - q.y, r.top - r.bottom, keyScale.y)};
    auto setKey = [&](int nTrack, AnimPair value, AnimPair former, AnimPair** ppOld) {
        bool bHadKey = m_orientation.FindKey(rel, nTrack) >= 0;
        if (nTrack == WOrientation::TrackOffset)
            m_orientation.SetOffsetKey(rel, value);
        else
            m_orientation.SetScaleKey(rel, value);
        *ppOld = bHadKey ? new AnimPair(former) : nullptr;
    };
    *ppOldOffset = kUnchangedTrack;
    *ppOldScale = kUnchangedTrack;
    if (newOffset != keyOffset || AnimJointKeys)
        setKey(WOrientation::TrackOffset, newOffset, keyOffset, ppOldOffset);
    if ((MatIsScaledOrRotated(&matrix.GetElements()) && newScale != keyScale) || AnimJointKeys)
        setKey(WOrientation::TrackScale, newScale, keyScale, ppOldScale);
    OnKeysChanged();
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
    m_keySelection.clear();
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

LONG WAnimObject::SetKeysFromRectAt(const WorldRect& rect, const WTime& time)
{
    WorldRect frameRect = {0, 0, 0, 0};
    if (m_pFrame)
        m_pFrame->GetRect(&frameRect, &time);
    // The track scale whose length, scaled again by the base scale, gives the wanted one.
    // Both steps truncate, so the nearest lengths and ratios are tried around the rounded ones.
    auto nearestSolving = [](double dExact, auto&& solves) {
        auto nRounded = static_cast<LONG>(std::llround(std::fmax(std::fmin(dExact, 2e9), -2e9)));
        for (LONG nStep : {0, 1, -1, 2, -2}) {
            if (solves(nRounded + nStep))
                return nRounded + nStep;
        }
        return nRounded;
    };
    auto trackScale = [&nearestSolving](LONG nFrom, LONG nTo, LONG nBase) {
        if (nFrom == 0 || nBase == 0)
            return kFullScale;
        LONG nTrackLength = nearestSolving(static_cast<double>(nTo) * kFullScale / nBase,
                                           [&](LONG n) { return scaled(n, nBase) == nTo; });
        return nearestSolving(static_cast<double>(nTrackLength) * kFullScale / nFrom,
                              [&](LONG n) { return scaled(nFrom, n) == nTrackLength; });
    };
    AnimPair offset = {rect.left - frameRect.left - m_offset.x, rect.top - frameRect.top - m_offset.y};
    AnimPair scale = {trackScale(frameRect.right - frameRect.left, rect.right - rect.left, m_scale.x),
                      trackScale(frameRect.bottom - frameRect.top, rect.bottom - rect.top, m_scale.y)};
    WTime rel = RelativeTime(time);
    m_orientation.SetOffsetKey(rel, offset);
    m_orientation.SetScaleKey(rel, scale);
    return OnKeysChanged();
}

int WAnimObject::InsertKeyAt(const WTime& time)
{
    RecordAttribute(AnimAttrOrientation);
    bool bObserved = GetObserverCount() > 0;
    if (bObserved)
        NotifyObservers(PhaseBefore, ChangeFrameAttribute, this);
    m_orientation.KeyCurrentValuesAt(RelativeTime(time), AnimJointKeys);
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
