#include "animation/wtime.h"

#include "platform/framework/archive.h"

#include <cmath>

IMPLEMENT_SERIAL(WTime, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

LONG s_nFrameRate = 18;

// Whole seconds in 64 bits, so that no stored value can overflow the sum.
long long wholeSeconds(const WTime& t)
{
    return static_cast<long long>(t.GetHours()) * 3600 + static_cast<long long>(t.GetMinutes()) * 60 +
           t.GetSeconds();
}

LONG clampToLong(long long n)
{
    if (n > 0x7FFFFFFF)
        return 0x7FFFFFFF;
    if (n < -0x7FFFFFFF - 1)
        return -0x7FFFFFFF - 1;
    return static_cast<LONG>(n);
}

// A time of a total number of frames at the global rate.
WTime timeOfFrames(long long nFrames)
{
    WTime t;
    t.SetFrames(clampToLong(nFrames));
    return t;
}

} // namespace

LONG WTimeSetFrameRate(LONG nRate)
{
    LONG nPrevious = s_nFrameRate;
    s_nFrameRate = nRate < 1 ? 1 : (nRate > 18 ? 18 : nRate);
    return nPrevious;
}

LONG WTime::GetFrameRate()
{
    return s_nFrameRate;
}

WTime WTimeAdd(const WTime& a, const WTime& b)
{
    return timeOfFrames(static_cast<long long>(a.GetTotalFrames()) + b.GetTotalFrames());
}

WTime WTimeSubtract(const WTime& a, const WTime& b)
{
    long long nFrames = static_cast<long long>(a.GetTotalFrames()) - b.GetTotalFrames();
    return timeOfFrames(nFrames < 0 ? 0 : nFrames);
}

WTime::WTime(LONG nHours, LONG nMinutes, LONG nSeconds)
{
    SetHMS(nHours, nMinutes, nSeconds);
}

WTime::WTime(const WTime& other) : CObject()
{
    Copy(other);
}

WTime& WTime::operator=(const WTime& other)
{
    Copy(other);
    return *this;
}

void WTime::Copy(const WTime& other)
{
    m_nHours = other.m_nHours;
    m_nMinutes = other.m_nMinutes;
    m_nSeconds = other.m_nSeconds;
    m_dFraction = other.m_dFraction;
}

void WTime::SetHMS(LONG nHours, LONG nMinutes, LONG nSeconds)
{
    m_nHours = nHours;
    m_nMinutes = nMinutes;
    m_nSeconds = nSeconds;
    m_dFraction = 0.0;
}

void WTime::SetFrames(LONG nFrames)
{
    LONG nRate = s_nFrameRate;
    LONG nSeconds = nFrames / nRate;
    m_nHours = nSeconds / 3600;
    m_nMinutes = nSeconds / 60 % 60;
    m_nSeconds = nSeconds % 60;
    m_dFraction = static_cast<double>(nFrames % nRate) / nRate;
}

LONG WTime::GetTotalSeconds() const
{
    return clampToLong(wholeSeconds(*this));
}

LONG WTime::GetTotalFrames() const
{
    LONG nRate = s_nFrameRate;
    double dFrames = std::floor((m_dFraction + 0.5 / nRate) * nRate);
    // A fraction read from a file may be anything; keep the sum within 32 bits.
    if (!(dFrames > -1e12 && dFrames < 1e12))
        dFrames = 0;
    return clampToLong(wholeSeconds(*this) * nRate + static_cast<long long>(dFrames));
}

int WTime::Compare(const WTime& other) const
{
    long long nThis = wholeSeconds(*this), nOther = wholeSeconds(other);
    if (nThis != nOther)
        return nThis < nOther ? -1 : 1;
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
