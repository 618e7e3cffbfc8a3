#include "document/anim/celsequence.h"

#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/system/crt.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(WCelSeqSegment, WObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(WCelSequence, WObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr size_t kMaxStoredCels = 0xFFFF;
// Durations read from a file beyond this many hours are refused.
constexpr LONG kMaxDurationHours = 99;

// The mode table: mode and the string id of its name, by row.
struct ModeRow {
    LONG nMode;
    LONG nStringId;
};
constexpr ModeRow kModes[] = {{WCelSeqSegment::CelModeFirst, 597}, {WCelSeqSegment::CelModeLoop, 594},
                              {WCelSeqSegment::CelModeReverse, 595}, {WCelSeqSegment::CelModePingPong, 596},
                              {WCelSeqSegment::CelModeRandom, 598}};

// A random position below the count: trunc(r x c x (1/32767 as a float)), at most c - 1.
LONG randomIndex(LONG nCount)
{
    const float k = 1.0f / 32767.0f;
    const LONG n = static_cast<LONG>(crt::rand() * static_cast<double>(nCount) * k);
    return std::min(n, nCount - 1);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Segments

WCelSeqSegment::WCelSeqSegment(WCelSelection* pSelection)
    : m_pSelection(pSelection ? pSelection : new WStartEndSelection(0, 10, 1))
{
}

WCelSeqSegment::WCelSeqSegment(const WCelSeqSegment& other)
    : WObject(), m_nMode(other.m_nMode), m_bStepping(other.m_bStepping),
      m_nStartOffset(other.m_nStartOffset), m_nSpeed(other.m_nSpeed),
      m_pSelection(other.m_pSelection ? other.m_pSelection->Clone() : nullptr),
      m_duration(other.m_duration)
{
}

BOOL WCelSeqSegment::GetModeEntry(LONG nRow, LONG* pMode, LONG* pStringId) const
{
    if (nRow < 0 || nRow >= m_nModeCount)
        return FALSE;
    *pMode = kModes[nRow].nMode;
    *pStringId = kModes[nRow].nStringId;
    return TRUE;
}

LONG WCelSeqSegment::indexByStepping(LONG nStep, LONG nPreviousCel, LONG c) const
{
    long long a = nStep;
    if (m_nStartOffset == kContinue) {
        const LONG k = m_pSelection->IndexOfCel(nPreviousCel);
        if (k != -1)
            a += k;
    } else {
        a += m_nStartOffset;
    }
    if (m_nSpeed == 0)
        a /= 2;
    else if (m_nSpeed == 2)
        a *= 2;
    // A negative start offset from a file counts as none.
    a = std::max(0LL, a);
    switch (m_nMode) {
    case CelModeFirst:
        return 0;
    case CelModeLoop:
        return static_cast<LONG>(a % c);
    case CelModeReverse:
        return static_cast<LONG>(c - a % c - 1);
    case CelModePingPong: {
        // One cel has no way back: it is shown throughout.
        const long long p = 2LL * c - 2;
        if (p <= 0)
            return 0;
        if (a >= p)
            a %= p;
        return static_cast<LONG>(a < c ? a : p - a);
    }
    case CelModeRandom:
        return randomIndex(c);
    default:
        return 0;
    }
}

LONG WCelSeqSegment::indexBySpreading(LONG nStep, LONG c) const
{
    const LONG d = m_duration.GetTotalFrames();
    const long long a = d > 0 ? static_cast<long long>(static_cast<double>(c) / d * nStep) : nStep;
    switch (m_nMode) {
    case CelModeFirst:
        return 0;
    case CelModeLoop:
        return static_cast<LONG>(a);
    case CelModeReverse:
        return static_cast<LONG>(c - a - 1);
    case CelModePingPong:
        // Odd rounds forward, even rounds backward: within the segment's own frames a stays
        // below c, so the segment plays backward.
        return static_cast<LONG>((a / c) % 2 ? a : c - a - 1);
    case CelModeRandom:
        return randomIndex(c);
    default:
        return 0;
    }
}

LONG WCelSeqSegment::CelAt(LONG nStep, LONG nPreviousCel) const
{
    if (!m_pSelection)
        return -1;
    const LONG c = m_pSelection->GetCount();
    // An empty selection shows no cel.
    if (c <= 0)
        return -1;
    const LONG nIndex = m_bStepping ? indexByStepping(nStep, nPreviousCel, c) : indexBySpreading(nStep, c);
    return m_pSelection->GetCelAt(nIndex);
}

void WCelSeqSegment::Serialize(CArchive& ar)
{
    WObject::Serialize(ar);
    if (ar.IsStoring()) {
        m_duration.Serialize(ar);
        ar << m_nMode << m_bStepping << m_nStartOffset << m_nSpeed;
        ar << static_cast<const CObject*>(m_pSelection.get());
        return;
    }
    WTime duration;
    duration.Serialize(ar);
    if (!WTimeIsNormal(duration, kMaxDurationHours))
        AfxThrowArchiveException(CArchiveException::badIndex);
    LONG nMode, nStepping, nOffset, nSpeed;
    ar >> nMode >> nStepping >> nOffset >> nSpeed;
    std::unique_ptr<WCelSelection> pSelection(
        static_cast<WCelSelection*>(ar.ReadNewObject(RUNTIME_CLASS(WCelSelection))));
    if (!pSelection)
        AfxThrowArchiveException(CArchiveException::badClass);
    m_duration.Copy(duration);
    m_nMode = nMode;
    m_bStepping = nStepping;
    m_nStartOffset = nOffset;
    m_nSpeed = nSpeed;
    m_pSelection = std::move(pSelection);
}

// ---------------------------------------------------------------------------------------------
// Sequences

WCelSequence::WCelSequence(const WCelSequence& other)
    : WObject(), m_bCustom(other.m_bCustom), m_bDirty(other.m_bDirty)
{
    for (const auto& pSegment : other.m_segments)
        m_segments.push_back(std::make_unique<WCelSeqSegment>(*pSegment));
    if (m_bCustom)
        m_cels = other.m_cels;
    else
        m_bDirty = 1;
}

void WCelSequence::AddSegment(WCelSeqSegment* pSegment, LONG nIndex)
{
    std::unique_ptr<WCelSeqSegment> owned(pSegment);
    if (nIndex < 0 || nIndex >= GetSegmentCount())
        m_segments.push_back(std::move(owned));
    else
        m_segments.insert(m_segments.begin() + nIndex, std::move(owned));
    m_bDirty = 1;
}

WCelSeqSegment* WCelSequence::GetSegment(LONG nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSegmentCount())
        return nullptr;
    return m_segments[static_cast<size_t>(nIndex)].get();
}

void WCelSequence::SetCustomCels(const std::vector<LONG>& cels)
{
    m_bCustom = 1;
    // The stored form counts the table in 16 bits.
    m_cels.assign(cels.begin(), cels.size() > kMaxStoredCels ? cels.begin() + kMaxStoredCels : cels.end());
}

void WCelSequence::Recompute()
{
    m_bDirty = 0;
    if (m_bCustom)
        return;
    m_cels.clear();
    LONG nPrevious = -1;
    for (const auto& pSegment : m_segments) {
        const LONG n = pSegment->GetDuration().GetTotalFrames();
        for (LONG j = 0; j < n && static_cast<LONG>(m_cels.size()) < kMaxTableFrames; ++j)
            m_cels.push_back(pSegment->CelAt(j, nPrevious));
        if (!m_cels.empty())
            nPrevious = m_cels.back();
    }
}

LONG WCelSequence::GetCelAt(LONG nFrame)
{
    if (m_bDirty)
        Recompute();
    if (m_cels.empty() || nFrame < 0)
        return -1;
    const size_t nIndex = static_cast<size_t>(nFrame);
    return m_cels[std::min(nIndex, m_cels.size() - 1)];
}

void WCelSequence::Serialize(CArchive& ar)
{
    WObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_bCustom) << static_cast<LONG>(m_bDirty);
        ar << static_cast<WORD>(std::min(m_segments.size(), kMaxStoredCels));
        for (size_t i = 0; i < m_segments.size() && i < kMaxStoredCels; ++i)
            ar << static_cast<const CObject*>(m_segments[i].get());
        if (m_bCustom) {
            ar << static_cast<WORD>(m_cels.size());
            for (LONG nCel : m_cels)
                ar << nCel;
        }
        return;
    }
    LONG nCustom, nDirty;
    WORD nSegments;
    ar >> nCustom >> nDirty >> nSegments;
    std::vector<std::unique_ptr<WCelSeqSegment>> segments;
    for (WORD i = 0; i < nSegments; ++i) {
        segments.emplace_back(static_cast<WCelSeqSegment*>(ar.ReadNewObject(RUNTIME_CLASS(WCelSeqSegment))));
        if (!segments.back())
            AfxThrowArchiveException(CArchiveException::badClass);
    }
    std::vector<LONG> cels;
    if (nCustom) {
        WORD nCount;
        ar >> nCount;
        cels.assign(nCount, 0);
        for (LONG& nCel : cels)
            ar >> nCel;
    }
    m_bCustom = nCustom != 0;
    m_segments = std::move(segments);
    m_cels = std::move(cels);
    // The table of segments is computed anew; a custom list is used as it was stored.
    m_bDirty = nDirty != 0 || !m_bCustom;
}
