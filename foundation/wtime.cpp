#include "foundation/wtime.h"

#include "platform/framework/archive.h"

#include <cmath>

IMPLEMENT_SERIAL(WTime, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

LONG s_nFrameRate = 18;
// 0.5 / rate once the rate has been set; until then frame numbers are plain truncations.
double s_dHalfFrame = 0.0;

LONG clampToLong(long long n)
{
    if (n > 0x7FFFFFFF)
        return 0x7FFFFFFF;
    if (n < -0x7FFFFFFF - 1)
        return -0x7FFFFFFF - 1;
    return static_cast<LONG>(n);
}

// Moves whole multiples of nBase from nLow into nHigh, rounding toward minus infinity, so that
// 0 <= nLow < nBase and the total is unchanged.
void carry(long long& nLow, long long& nHigh, long long nBase)
{
    long long nQuotient = nLow / nBase;
    if (nLow % nBase < 0)
        --nQuotient;
    nHigh += nQuotient;
    nLow -= nQuotient * nBase;
}

} // namespace

LONG WTimeSetFrameRate(LONG nRate)
{
    LONG nPrevious = s_nFrameRate;
    s_nFrameRate = nRate < 1 ? 1 : (nRate > 18 ? 18 : nRate);
    s_dHalfFrame = 0.5 / s_nFrameRate;
    return nPrevious;
}

LONG WTime::GetFrameRate()
{
    return s_nFrameRate;
}

WTime WTimeAdd(const WTime& a, const WTime& b)
{
    WTime sum;
    sum.Normalise(static_cast<long long>(a.m_nHours) + b.m_nHours,
                  static_cast<long long>(a.m_nMinutes) + b.m_nMinutes,
                  static_cast<long long>(a.m_nSeconds) + b.m_nSeconds,
                  static_cast<long long>(a.GetFrameNumber()) + b.GetFrameNumber());
    return sum;
}

WTime WTimeSubtract(const WTime& a, const WTime& b)
{
    WTime difference;
    difference.Normalise(static_cast<long long>(a.m_nHours) - b.m_nHours,
                         static_cast<long long>(a.m_nMinutes) - b.m_nMinutes,
                         static_cast<long long>(a.m_nSeconds) - b.m_nSeconds,
                         static_cast<long long>(a.GetFrameNumber()) - b.GetFrameNumber());
    return difference;
}

LONG WTimeFrameDistance(const WTime& a, const WTime& b)
{
    long long nSeconds = (static_cast<long long>(a.GetHours()) - b.GetHours()) * 3600 +
                         (static_cast<long long>(a.GetMinutes()) - b.GetMinutes()) * 60 +
                         (static_cast<long long>(a.GetSeconds()) - b.GetSeconds());
    long long nFrames = nSeconds * s_nFrameRate + a.GetFrameNumber() - b.GetFrameNumber();
    return clampToLong(nFrames < 0 ? -nFrames : nFrames);
}

WTime::WTime(LONG nHours, LONG nMinutes, LONG nSeconds)
{
    Assign(nHours, nMinutes, nSeconds, 0);
}

WTime::WTime(LONG nHours, LONG nMinutes, LONG nSeconds, LONG nFrame)
{
    Assign(nHours, nMinutes, nSeconds, nFrame);
}

WTime::WTime(const WTime& other) : CObject()
{
    Copy(other);
}

WTime& WTime::operator=(const WTime& other)
{
    return Copy(other);
}

WTime& WTime::Copy(const WTime& other)
{
    if (Compare(other) != 0) {
        m_nHours = other.m_nHours;
        m_nMinutes = other.m_nMinutes;
        m_nSeconds = other.m_nSeconds;
        m_dFraction = other.m_dFraction;
    }
    return *this;
}

void WTime::Assign(LONG nHours, LONG nMinutes, LONG nSeconds, LONG nFrame)
{
    Normalise(nHours, nMinutes, nSeconds, nFrame);
}

void WTime::Normalise(long long nHours, long long nMinutes, long long nSeconds, long long nFrame)
{
    LONG nRate = s_nFrameRate;
    carry(nFrame, nSeconds, nRate);
    carry(nSeconds, nMinutes, 60);
    carry(nMinutes, nHours, 60);
    if (nHours < 0)
        nHours = nMinutes = nSeconds = nFrame = 0;
    m_nHours = clampToLong(nHours);
    m_nMinutes = static_cast<LONG>(nMinutes);
    m_nSeconds = static_cast<LONG>(nSeconds);
    m_dFraction = static_cast<double>(nFrame) / nRate;
}

BOOL WTime::SetHMSF(LONG nHours, LONG nMinutes, LONG nSeconds, LONG nFrame)
{
    Assign(nHours, nMinutes, nSeconds, nFrame);
    return TRUE;
}

BOOL WTime::SetHMS(LONG nHours, LONG nMinutes, LONG nSeconds)
{
    return SetHMSF(nHours, nMinutes, nSeconds, 0);
}

BOOL WTime::SetFrames(LONG nFrames)
{
    return SetHMSF(0, 0, 0, nFrames);
}

BOOL WTime::SetSeconds(LONG nSeconds)
{
    return SetHMSF(0, 0, nSeconds, 0);
}

WTime& WTime::StepBack()
{
    // A fraction of minus zero compares equal to 0.0 and so counts as zero.
    if (m_nHours != 0 || m_nMinutes != 0 || m_nSeconds != 0 || m_dFraction != 0.0)
        Normalise(m_nHours, m_nMinutes, m_nSeconds, static_cast<long long>(GetFrameNumber()) - 1);
    return *this;
}

LONG WTime::GetFrameNumber() const
{
    double dFrame = std::trunc((m_dFraction + s_dHalfFrame) * s_nFrameRate);
    // A fraction read from a file may be anything; keep the frame within 32 bits.
    if (!(dFrame > -1e9 && dFrame < 1e9))
        return 0;
    return static_cast<LONG>(dFrame);
}

LONG WTime::GetTotalSeconds() const
{
    return clampToLong(static_cast<long long>(m_nHours) * 3600 + static_cast<long long>(m_nMinutes) * 60 +
                       m_nSeconds);
}

LONG WTime::GetTotalFrames() const
{
    long long nSeconds =
        static_cast<long long>(m_nHours) * 3600 + static_cast<long long>(m_nMinutes) * 60 + m_nSeconds;
    return clampToLong(nSeconds * s_nFrameRate + GetFrameNumber());
}

int WTime::Compare(const WTime& other) const
{
    if (m_nHours != other.m_nHours)
        return m_nHours < other.m_nHours ? -1 : 1;
    if (m_nMinutes != other.m_nMinutes)
        return m_nMinutes < other.m_nMinutes ? -1 : 1;
    if (m_nSeconds != other.m_nSeconds)
        return m_nSeconds < other.m_nSeconds ? -1 : 1;
    if (m_dFraction != other.m_dFraction)
        return m_dFraction < other.m_dFraction ? -1 : 1;
    return 0;
}

void WTime::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nHours << m_nMinutes << m_nSeconds << static_cast<float>(m_dFraction);
        return;
    }
    float fFraction;
    ar >> m_nHours >> m_nMinutes >> m_nSeconds >> fFraction;
    m_dFraction = fFraction;
}

BOOL WTimeIsNormal(const WTime& t, LONG nMaxHours)
{
    const double f = t.GetFraction();
    return t.GetHours() >= 0 && t.GetHours() <= nMaxHours && t.GetMinutes() >= 0 &&
           t.GetMinutes() < 60 && t.GetSeconds() >= 0 && t.GetSeconds() < 60 && f >= 0.0 && f < 1.0;
}
