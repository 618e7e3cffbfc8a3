#include "animation/wtime.h"

#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(WTime, CObject, VERSIONABLE_SCHEMA | 1)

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

int WTime::Compare(const WTime& other) const
{
    // Whole seconds in 64 bits, so that no stored value can overflow the sum.
    auto seconds = [](const WTime& t) {
        return static_cast<long long>(t.m_nHours) * 3600 + static_cast<long long>(t.m_nMinutes) * 60 +
               t.m_nSeconds;
    };
    long long nThis = seconds(*this), nOther = seconds(other);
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
