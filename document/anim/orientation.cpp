#include "document/anim/orientation.h"

#include "foundation/wtime.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

IMPLEMENT_SERIAL(WOrientation, WAnimProperty, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr AnimPair kNeutralOffset = {0, 0};
constexpr AnimPair kNeutralScale = {WOrientation::kFullScale, WOrientation::kFullScale};
// Key times read from a stream beyond this are refused: the table spans every frame up to the
// last key, and its size must stay a 32-bit frame count.
constexpr LONG kMaxKeyHours = 99;
constexpr long long kMaxTableSize = 0x7FFFFFFF;

bool sameTime(const WTime& a, const WTime& b)
{
    return !a.IsLess(b) && !a.IsGreater(b);
}

bool isZero(const WTime& t)
{
    return t.GetHours() == 0 && t.GetMinutes() == 0 && t.GetSeconds() == 0 && t.GetFraction() == 0.0;
}

long long frameDistance(const WTime& a, const WTime& b)
{
    return std::llabs(static_cast<long long>(a.GetTotalFrames()) - b.GetTotalFrames());
}

LONG interpolate(LONG from, LONG to, LONG i, LONG h)
{
    return from + static_cast<LONG>(std::trunc((static_cast<double>(to) - from) * i / h));
}

bool isNormalKeyTime(const WTime& t)
{
    double f = t.GetFraction();
    return t.GetHours() >= 0 && t.GetHours() <= kMaxKeyHours && t.GetMinutes() >= 0 &&
           t.GetMinutes() < 60 && t.GetSeconds() >= 0 && t.GetSeconds() < 60 && f >= 0.0 && f < 1.0;
}

} // namespace

WOrientation::WOrientation() = default;

WOrientation::WOrientation(const WOrientation& other) : WAnimProperty()
{
    Assign(other);
}

WOrientation::~WOrientation() = default;

WOrientation::Track* WOrientation::TrackOf(int nTrack)
{
    return nTrack == TrackOffset ? &m_offset : nTrack == TrackScale ? &m_scale : nullptr;
}

const WOrientation::Track* WOrientation::TrackOf(int nTrack) const
{
    return const_cast<WOrientation*>(this)->TrackOf(nTrack);
}

LONG WOrientation::SetKey(Track& track, const WTime& time, AnimPair value, AnimPair neutral)
{
    track.bKeyed = 1;
    if (!isZero(time) && track.times.empty()) {
        track.times.push_back(std::make_unique<WTime>());
        track.values.push_back(neutral);
    }
    size_t i = 0;
    for (; i < track.times.size(); ++i) {
        if (sameTime(*track.times[i], time)) {
            track.values[i] = value;
            track.bDirty = 1;
            track.nLastSet = static_cast<LONG>(i);
            return track.nLastSet;
        }
        if (track.times[i]->IsGreater(time))
            break;
    }
    track.times.insert(track.times.begin() + i, std::make_unique<WTime>(time));
    track.values.insert(track.values.begin() + i, value);
    track.nLastSet = static_cast<LONG>(i);
    track.bDirty = 1;
    return track.nLastSet;
}

LONG WOrientation::SetOffsetKey(const WTime& time, AnimPair value)
{
    return SetKey(m_offset, time, value, kNeutralOffset);
}

LONG WOrientation::SetScaleKey(const WTime& time, AnimPair value)
{
    return SetKey(m_scale, time, value, kNeutralScale);
}

void WOrientation::SetOffsetKeyValue(LONG nIndex, AnimPair value)
{
    if (nIndex >= 0 && nIndex < GetKeyCount(TrackOffset)) {
        m_offset.values[nIndex] = value;
        m_offset.bDirty = 1;
    }
}

void WOrientation::SetScaleKeyValue(LONG nIndex, AnimPair value)
{
    if (nIndex >= 0 && nIndex < GetKeyCount(TrackScale)) {
        m_scale.values[nIndex] = value;
        m_scale.bDirty = 1;
    }
}

LONG WOrientation::FindKey(const WTime& time, int nTrack) const
{
    const Track* pTrack = TrackOf(nTrack);
    if (!pTrack)
        return -1;
    for (size_t i = 0; i < pTrack->times.size(); ++i) {
        if (sameTime(*pTrack->times[i], time))
            return static_cast<LONG>(i);
    }
    return -1;
}

BOOL WOrientation::DeleteKey(LONG nIndex, int nTrack)
{
    Track* pTrack = TrackOf(nTrack);
    if (!pTrack || nIndex < 0 || nIndex >= static_cast<LONG>(pTrack->times.size()))
        return FALSE;
    pTrack->times.erase(pTrack->times.begin() + nIndex);
    pTrack->values.erase(pTrack->values.begin() + nIndex);
    pTrack->bDirty = 1;
    return TRUE;
}

void WOrientation::ClearTrack(int nTrack)
{
    if (Track* pTrack = TrackOf(nTrack)) {
        pTrack->times.clear();
        pTrack->values.clear();
        pTrack->bDirty = 1;
    }
}

void WOrientation::ClearKeys()
{
    ClearTrack(TrackOffset);
    ClearTrack(TrackScale);
}

void WOrientation::SetOption(LONG nValue, int nKind)
{
    if (nKind == 0) {
        m_settings[0] = nValue;
        if (nValue == 0) m_settings[1] = 0;
    } else if (nKind == 1) {
        m_settings[2] = nValue;
    }
}

LONG WOrientation::GetKeyCount(int nTrack) const
{
    const Track* pTrack = TrackOf(nTrack);
    return pTrack ? static_cast<LONG>(pTrack->times.size()) : 0;
}

WTime* WOrientation::GetKeyTime(LONG nIndex, int nTrack) const
{
    if (nIndex < 0 || nIndex >= GetKeyCount(nTrack))
        return nullptr;
    return TrackOf(nTrack)->times[nIndex].get();
}

AnimPair WOrientation::GetKeyValue(LONG nIndex, int nTrack) const
{
    if (nIndex < 0 || nIndex >= GetKeyCount(nTrack))
        return nTrack == TrackScale ? kNeutralScale : kNeutralOffset;
    return TrackOf(nTrack)->values[nIndex];
}

BOOL WOrientation::GetNextKeyTime(const WTime& time, WTime* pOut, int nTrack) const
{
    for (LONG i = 0; i < GetKeyCount(nTrack); ++i) {
        const WTime& key = *TrackOf(nTrack)->times[i];
        if (key.IsGreater(time)) {
            pOut->Copy(key);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL WOrientation::GetPrevKeyTime(const WTime& time, WTime* pOut, int nTrack) const
{
    for (LONG i = GetKeyCount(nTrack) - 1; i >= 0; --i) {
        const WTime& key = *TrackOf(nTrack)->times[i];
        if (key.IsLess(time)) {
            pOut->Copy(key);
            return TRUE;
        }
    }
    return FALSE;
}

void WOrientation::GetKeysAt(const WTime& time, WTime* pKeyTime, AnimPair* pOffset,
                             AnimPair* pScale) const
{
    // The key in force: the one at the time, else the one before it (the first when none is
    // before it, the last when all are before it).
    auto keyInForce = [&time](const Track& track) {
        size_t n = track.times.size();
        for (size_t i = 0; i < n; ++i) {
            if (sameTime(*track.times[i], time))
                return i;
            if (track.times[i]->IsGreater(time))
                return i == 0 ? 0 : i - 1;
        }
        return n - 1;
    };
    *pOffset = kNeutralOffset;
    *pScale = kNeutralScale;
    if (!m_offset.times.empty()) {
        size_t i = keyInForce(m_offset);
        *pOffset = m_offset.values[i];
        if (pKeyTime)
            pKeyTime->Copy(*m_offset.times[i]);
    }
    if (!m_scale.times.empty()) {
        size_t i = keyInForce(m_scale);
        *pScale = m_scale.values[i];
        if (pKeyTime)
            pKeyTime->Copy(*m_scale.times[i]);
    }
}

LONG WOrientation::Table::Size() const
{
    if (values.empty())
        return 0;
    return static_cast<LONG>(std::min<long long>(static_cast<long long>(nLead) + frames.back() + 1, kMaxTableSize));
}

AnimPair WOrientation::Table::At(LONG nEntry) const
{
    if (nEntry < nLead)
        return values.front();
    LONG nFrame = nEntry - nLead;
    // The first knot after the frame; the frame lies between it and the one before.
    size_t k = static_cast<size_t>(std::upper_bound(frames.begin(), frames.end(), nFrame) - frames.begin());
    if (k == frames.size())
        return values.back();
    const AnimPair& p = values[k - 1];
    const AnimPair& c = values[k];
    LONG h = frames[k] - frames[k - 1];
    LONG i = nFrame - frames[k - 1];
    return {interpolate(p.x, c.x, i, h), interpolate(p.y, c.y, i, h)};
}

bool WOrientation::Table::SameEntries(const Table& other) const
{
    LONG nSize = Size();
    if (nSize != other.Size())
        return false;
    if (nLead == other.nLead && frames == other.frames && values == other.values)
        return true;
    // Different knots may still give the same entries.
    for (LONG n = 0; n < nSize; ++n) {
        if (At(n) != other.At(n))
            return false;
    }
    return true;
}

LONG WOrientation::GetTableSize(int nTrack) const
{
    const Track* pTrack = TrackOf(nTrack);
    return pTrack ? pTrack->table.Size() : 0;
}

void WOrientation::RebuildTable(int nTrack)
{
    Track* pTrack = TrackOf(nTrack);
    if (!pTrack || !pTrack->bDirty)
        return;
    Track& track = *pTrack;
    track.table = Table();
    track.bDirty = 0;
    size_t n = track.times.size();
    if (n == 0)
        return;
    // Each key's value lies at its own frame; two keys at the same frame leave the first
    // without an entry of its own.
    Table& table = track.table;
    table.values = track.values;
    table.frames.push_back(0);
    long long nAt = 0;
    for (size_t k = 1; k < n; ++k) {
        nAt = std::min(nAt + frameDistance(*track.times[k - 1], *track.times[k]), kMaxTableSize - 1);
        table.frames.push_back(static_cast<LONG>(nAt));
    }
    // The offset track starts at the element's start: the first key's value holds until the
    // first key. No start lies before time zero, so a start read from a damaged file never
    // makes the lead longer than the first key's own time (key times are bounded on load).
    if (n > 1 && nTrack == TrackOffset && GetStart()) {
        LONG nLead = WTimeSubtract(*track.times[0], *GetStart()).GetTotalFrames();
        LONG nMaxLead = std::max<LONG>(track.times[0]->GetTotalFrames(), 0);
        table.nLead = std::clamp<LONG>(nLead, 0, nMaxLead);
    }
}

AnimPair WOrientation::ReadAtFrame(Track& track, int nTrack, LONG nFrame, AnimPair neutral)
{
    if (track.bDirty)
        RebuildTable(nTrack);
    LONG nSize = track.table.Size();
    if (nSize == 0)
        return neutral;
    track.nLastRead = std::min(std::max<LONG>(nFrame, 0), nSize - 1);
    return track.table.At(track.nLastRead);
}

AnimPair WOrientation::GetOffsetAtFrame(LONG nFrame)
{
    return ReadAtFrame(m_offset, TrackOffset, nFrame, kNeutralOffset);
}

AnimPair WOrientation::GetScaleAtFrame(LONG nFrame)
{
    return ReadAtFrame(m_scale, TrackScale, nFrame, kNeutralScale);
}

void WOrientation::KeyCurrentValuesAt(const WTime& time, BOOL bScale)
{
    WTime at = time;
    SetOffsetKey(at, GetOffsetAtTime(&at));
    if (bScale)
        SetScaleKey(at, GetScaleAtTime(&at));
}

AnimPair WOrientation::GetOffsetAtTime(const WTime* pTime)
{
    return GetOffsetAtFrame(pTime ? pTime->GetTotalFrames() : 0);
}

AnimPair WOrientation::GetScaleAtTime(const WTime* pTime)
{
    return GetScaleAtFrame(pTime ? pTime->GetTotalFrames() : 0);
}

void WOrientation::ApplyAt(const WTime* pTime, WorldRect* pRect)
{
    AnimPair o = GetOffsetAtTime(pTime);
    AnimPair s = GetScaleAtTime(pTime);
    WorldRect& r = *pRect;
    r.right = r.left + o.x +
              static_cast<LONG>(std::trunc(static_cast<double>(r.right - r.left) * s.x / kFullScale));
    r.bottom = r.top + o.y +
               static_cast<LONG>(std::trunc(static_cast<double>(r.bottom - r.top) * s.y / kFullScale));
    r.left += o.x;
    r.top += o.y;
}

void WOrientation::SetTrackKeyed(int bOn, int nTrack)
{
    if (Track* pTrack = TrackOf(nTrack)) {
        pTrack->bKeyed = bOn;
        if (!bOn)
            pTrack->bDirty = 0;
    }
}

int WOrientation::IsTrackKeyed(int nTrack) const
{
    const Track* pTrack = TrackOf(nTrack);
    return pTrack ? pTrack->bKeyed : 0;
}

int WOrientation::IsTableDirty(int nTrack) const
{
    const Track* pTrack = TrackOf(nTrack);
    return pTrack ? pTrack->bDirty : 0;
}

LONG WOrientation::GetLastSetIndex(int nTrack) const
{
    const Track* pTrack = TrackOf(nTrack);
    return pTrack ? pTrack->nLastSet : -1;
}

LONG WOrientation::GetLastReadIndex(int nTrack) const
{
    const Track* pTrack = TrackOf(nTrack);
    return pTrack ? pTrack->nLastRead : 0;
}

void WOrientation::CopyTrack(Track& to, const Track& from)
{
    to.bKeyed = from.bKeyed;
    to.table = from.table;
    to.nLastRead = from.nLastRead;
    to.times.clear();
    for (const auto& pTime : from.times)
        to.times.push_back(std::make_unique<WTime>(*pTime));
    to.values = from.values;
    to.nLastSet = from.nLastSet;
    // The table came along: it is as current as the source's.
    to.bDirty = from.bDirty;
}

WOrientation& WOrientation::Assign(const WOrientation& other)
{
    if (&other == this)
        return *this;
    CopyTrack(m_scale, other.m_scale);
    std::copy(std::begin(other.m_settings), std::end(other.m_settings), std::begin(m_settings));
    CopyTrack(m_offset, other.m_offset);
    return *this;
}

BOOL WOrientation::TracksEqual(const Track& a, const Track& b)
{
    if (a.bKeyed != b.bKeyed)
        return FALSE;
    if (!a.bKeyed)
        return a.table.SameEntries(b.table);
    if (a.times.size() != b.times.size() || a.values != b.values)
        return FALSE;
    for (size_t i = 0; i < a.times.size(); ++i) {
        if (!sameTime(*a.times[i], *b.times[i]))
            return FALSE;
    }
    return TRUE;
}

BOOL WOrientation::IsEqual(const WOrientation& other) const
{
    return TracksEqual(m_scale, other.m_scale) && TracksEqual(m_offset, other.m_offset) &&
           std::equal(std::begin(m_settings), std::end(m_settings), std::begin(other.m_settings));
}

void WOrientation::StoreKeys(CArchive& ar, const Track& track)
{
    ar << static_cast<WORD>(track.times.size());
    for (const auto& pTime : track.times)
        ar << static_cast<const CObject*>(pTime.get());
    ar << static_cast<LONG>(track.values.size());
    for (const AnimPair& value : track.values)
        ar << value.x << value.y;
}

void WOrientation::LoadKeys(CArchive& ar, Track& track)
{
    track.times.clear();
    track.values.clear();
    WORD nTimes;
    ar >> nTimes;
    for (WORD i = 0; i < nTimes; ++i) {
        // Each key owns its time: a back-reference would share an object owned elsewhere.
        std::unique_ptr<WTime> pTime(static_cast<WTime*>(ar.ReadNewObject(RUNTIME_CLASS(WTime))));
        if (!pTime || !isNormalKeyTime(*pTime) ||
            (!track.times.empty() && !track.times.back()->IsLess(*pTime)))
            AfxThrowArchiveException(CArchiveException::badIndex);
        track.times.push_back(std::move(pTime));
    }
    LONG nValues;
    ar >> nValues;
    if (nValues != static_cast<LONG>(nTimes))
        AfxThrowArchiveException(CArchiveException::badIndex);
    ar.EnsureAvailable(static_cast<ULONGLONG>(nValues) * 8);
    track.values.resize(static_cast<size_t>(nValues));
    for (AnimPair& value : track.values)
        ar >> value.x >> value.y;
    track.bDirty = 1;
}

void WOrientation::Serialize(CArchive& ar)
{
    WAnimElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_scale.bKeyed) << static_cast<LONG>(m_scale.bDirty)
           << m_scale.nLastRead << m_scale.nLastSet;
        ar << static_cast<LONG>(m_offset.bKeyed) << static_cast<LONG>(m_offset.bDirty)
           << m_offset.nLastRead;
        ar << m_settings[0] << m_settings[1] << m_settings[2];
        ar << m_offset.nLastSet;
        StoreKeys(ar, m_scale);
        StoreKeys(ar, m_offset);
        return;
    }
    LONG nScaleKeyed, nScaleDirty, nOffsetKeyed, nOffsetDirty;
    ar >> nScaleKeyed >> nScaleDirty >> m_scale.nLastRead >> m_scale.nLastSet;
    ar >> nOffsetKeyed >> nOffsetDirty >> m_offset.nLastRead;
    ar >> m_settings[0] >> m_settings[1] >> m_settings[2];
    ar >> m_offset.nLastSet;
    m_scale.bKeyed = nScaleKeyed != 0;
    m_offset.bKeyed = nOffsetKeyed != 0;
    m_scale.table = Table();
    m_offset.table = Table();
    LoadKeys(ar, m_scale);
    LoadKeys(ar, m_offset);
    RebuildTable(TrackOffset);
}
